#!/usr/bin/env bash
# check_install.sh BUILD_DIR VERSION
# Installs BUILD_DIR into a temporary prefix, then checks the tree, validates the desktop
# entries and the software-centre description, asks xdg-mime which entry handles lumrik://
# addresses, and runs the installed program.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
share=$prefix/share

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/lumrik" ] || fail "bin/lumrik is missing or not executable"
for f in applications/com.welkmar.Lumrik.desktop applications/lumrik-send.desktop \
    dbus-1/services/com.welkmar.Lumrik.service \
    metainfo/com.welkmar.Lumrik.metainfo.xml icons/hicolor/scalable/apps/lumrik.svg; do
    [ -s "$share/$f" ] || fail "share/$f is missing"
done
# Every PNG must be as large as its folder says: width and height from the PNG header.
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/lumrik.png
    if [ ! -s "$png" ]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs)
    [ "$dims" = "$size $size" ] || fail "${size}x${size} icon is $dims"
done

# desktop-file-validate exits 0 on some errors ("will be fatal in the future"): read its report.
for f in com.welkmar.Lumrik.desktop lumrik-send.desktop; do
    report=$(desktop-file-validate "$share/applications/$f" 2>&1) || fail "desktop-file-validate $f"
    if grep -qE '(error|warning):' <<<"$report"; then
        echo "$report"
        fail "desktop-file-validate $f"
    fi
done
grep -qx 'MimeType=x-scheme-handler/lumrik;' "$share/applications/com.welkmar.Lumrik.desktop" ||
    fail "com.welkmar.Lumrik.desktop does not handle the lumrik URL scheme"
# Started over D-Bus: the service file names the program by an absolute path (D-Bus has no PATH).
grep -qx 'DBusActivatable=true' "$share/applications/com.welkmar.Lumrik.desktop" ||
    fail "com.welkmar.Lumrik.desktop is not D-Bus activatable"
grep -qx 'Name=com.welkmar.Lumrik' "$share/dbus-1/services/com.welkmar.Lumrik.service" &&
    grep -qE '^Exec=/.*/bin/lumrik$' "$share/dbus-1/services/com.welkmar.Lumrik.service" ||
    fail "the D-Bus service file does not start lumrik as com.welkmar.Lumrik"
appstreamcli validate --no-net "$share/metainfo/com.welkmar.Lumrik.metainfo.xml" ||
    fail "appstreamcli validate"

# The URL scheme as a browser resolves it: the desktop database of this prefix only, with
# empty user folders and no desktop environment.
if command -v update-desktop-database >/dev/null && command -v xdg-mime >/dev/null; then
    update-desktop-database "$share/applications"
    mkdir -p "$work/home" "$work/empty"
    handler=$(env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/empty" \
        XDG_CONFIG_DIRS="$work/empty" XDG_DATA_HOME="$work/empty" XDG_DATA_DIRS="$share" \
        xdg-mime query default x-scheme-handler/lumrik)
    [ "$handler" = "com.welkmar.Lumrik.desktop" ] || fail "x-scheme-handler/lumrik is handled by '$handler'"
else
    echo "SKIP: xdg-mime or update-desktop-database not installed"
fi

out=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$prefix/bin/lumrik" --version 2>/dev/null) ||
    fail "lumrik --version exited with $?"
[ "$out" = "lumrik $version" ] || fail "lumrik --version printed '$out'"

if [ "$failures" -gt 0 ]; then
    echo "$failures install check(s) failed"
    exit 1
fi
echo "install tree checked"

#!/bin/sh
# Runs a command on a headless Wayland desktop: sway (wlroots, offers data control) whose bar
# hosts StatusNotifierItem tray icons, a session bus shared with the bar, and an unlocked
# keyring. sway refuses to run as root, so as root only the compositor (and its bar) runs as the
# unprivileged user "lumrik-wayland", in a runtime folder of its own; the command stays root and
# reaches the compositor through the socket's absolute path in WAYLAND_DISPLAY.
# Exits 77 (skipped) when that user can neither be found nor made.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
user=lumrik-wayland
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    if ! id "$user" >/dev/null 2>&1 &&
        ! useradd --system -M -s /usr/sbin/nologin "$user" >/dev/null 2>&1; then
        echo "SKIP: sway refuses root and no user \"$user\" could be made to run it" >&2
        exit 77
    fi
    as_user="runuser -u $user --"
fi

top=$(mktemp -d /tmp/lumrik-wayland.XXXXXX)
pids=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    rm -rf "$top"
}
trap cleanup EXIT INT TERM
# The compositor's folders belong to its user; the command's runtime folder stays private.
chmod 755 "$top"
mkdir -p "$top/sway-home" "$top/sway-run" "$top/run" "$top/data"
chmod 700 "$top/sway-run" "$top/run"
[ -z "$as_user" ] || chown "$user" "$top/sway-home" "$top/sway-run"
cat >"$top/sway.conf" <<CONF
output HEADLESS-1 resolution 1280x800
bar {
    position top
    tray_output *
}
CONF
chmod 644 "$top/sway.conf"

# One session bus for the bar and the command, open to both users.
bus=$(dbus-daemon --config-file="$here/shared-bus.conf" --print-address=1 --fork \
    --print-pid=3 3>"$top/bus.pid")
pids="$(cat "$top/bus.pid")"
export DBUS_SESSION_BUS_ADDRESS="$bus"

# From a folder the compositor's user may enter.
cd /tmp
$as_user env -i PATH="$PATH" HOME="$top/sway-home" XDG_RUNTIME_DIR="$top/sway-run" \
    DBUS_SESSION_BUS_ADDRESS="$bus" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$top/sway.conf" >"$top/sway.log" 2>&1 &
pids="$pids $!"
cd "$OLDPWD"
# root passes the folder's permissions; the user's own process needs the folder searchable.
chmod 711 "$top/sway-run"
for _ in $(seq 100); do
    sock=$(ls "$top/sway-run" 2>/dev/null | grep -E '^wayland-[0-9]+$' | head -n 1 || true)
    ipc=$(ls "$top/sway-run" 2>/dev/null | grep -E '^sway-ipc\..*\.sock$' | head -n 1 || true)
    [ -n "$sock" ] && [ -n "$ipc" ] && break
    sleep 0.1
done
if [ -z "${sock:-}" ] || [ -z "${ipc:-}" ]; then
    echo "with-sway: sway did not start:" >&2
    cat "$top/sway.log" >&2
    exit 1
fi
export WAYLAND_DISPLAY="$top/sway-run/$sock" SWAYSOCK="$top/sway-run/$ipc"
export XDG_RUNTIME_DIR="$top/run" XDG_DATA_HOME="$top/data" QT_QPA_PLATFORM=wayland
unset DISPLAY
echo -n lumrik-test | gnome-keyring-daemon --daemonize --login >/dev/null 2>&1
eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)"
export LUMRIK_TEST_KEYRING=1

status=0
"$@" || status=$?
[ "$status" -eq 0 ] || { echo "with-sway: sway's log:" >&2; tail -n 20 "$top/sway.log" >&2; }
exit "$status"

#!/bin/sh
# Runs a command with an unlocked gnome-keyring on the current (private) session bus, in fresh
# data and runtime folders so no real keyring is touched. Use inside dbus-run-session.
set -eu
XDG_DATA_HOME=$(mktemp -d)
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_DATA_HOME XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"' EXIT
echo -n lumrik-test | gnome-keyring-daemon --daemonize --login >/dev/null 2>&1
eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)"
export LUMRIK_TEST_KEYRING=1
"$@"

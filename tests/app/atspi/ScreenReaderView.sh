#!/bin/sh
# The main window as a screen reader finds it over AT-SPI: a private X
# server, a private session bus, the program with its simulated mouse, and
# pyatspi reading the tree. Fails where one of them is missing: the
# project's script (scripts/install-deps.sh) installs them all.
# Usage: ScreenReaderView.sh PROGRAM [SCRIPT]; SCRIPT defaults to
# screen_reader_view.py beside this file.
program="$1"
here=$(dirname "$0")
script="${2:-$here/screen_reader_view.py}"
for tool in Xvfb dbus-run-session xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool (scripts/install-deps.sh)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "no python3-pyatspi (scripts/install-deps.sh)"; exit 1; }

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME/Documents" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
# Not exec'd: the trap above still ends the X server. The program is asked
# to end, and ended, if a question of its own (changes not yet on the
# mouse) keeps it open.
dbus-run-session -- sh -c '
    "$1" --simulate=wired >/dev/null 2>&1 &
    app=$!
    /usr/bin/python3 "$2"
    status=$?
    kill "$app" 2>/dev/null
    for _ in $(seq 40); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$app" 2>/dev/null
    exit $status' sh "$program" "$script"

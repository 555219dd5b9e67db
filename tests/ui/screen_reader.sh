#!/bin/sh
# The window as a screen reader meets it: on a virtual display of its own,
# with a session bus and the accessibility bus, the program's accessible
# tree is read through AT-SPI (screen_reader.py).
# Usage: screen_reader.sh UNITFUND PYTHON SCRIPT
set -eu
program=$1 python=$2 script=$3
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 77; }
command -v dbus-run-session >/dev/null || { echo "dbus is not installed" >&2; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "at-spi2-core is not installed" >&2; exit 77; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi is not installed" >&2; exit 77; }

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
DISPLAY=:$display dbus-run-session -- "$python" "$script" "$program"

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
xvfb=
trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
# Servers started at the same moment can pick the same display, and the one
# that loses says nothing on the descriptor: start again, a few times.
display=
for attempt in 1 2 3 4 5; do
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
  xvfb=$!
  read -r display <"$fifo" || display=
  [ -n "$display" ] && break
  wait $xvfb 2>/dev/null || true
  sleep 0.$attempt
done
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
# The server answering before the program is started on it.
for wait in $(seq 100); do
  DISPLAY=:$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=:$display dbus-run-session -- "$python" "$script" "$program"

#!/usr/bin/env bash
# startup.sh BUILD_DIR [RUNS]: start-up to the first painted frame under
# wine, unitfund.exe's against a bare Windows API window of the same size,
# each started RUNS times (11), the two interleaved so that a slow moment of
# the shared machine hits both alike; prints each side's median and their
# ratio against the goal. Needs WINEPREFIX, a running wineserver of that
# prefix (each side then starts as a program on a running desktop does) and
# an X display.
set -euo pipefail
build=$1 runs=${2:-11}
wine=${WINE:-/usr/lib/wine/wine64}
goal=1.2
declare -A times
for ((run = 0; run < runs; run++)); do
  for program in bare_window_first_frame unitfund_first_frame; do
    start=$(date +%s%N)
    end=$("$wine" "$build/bench/win32/$program.exe" | tr -d '\r')
    times[$program]+="$(( (end - start) / 1000 )) "
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
bare=$(echo "${times[bare_window_first_frame]}" | median)
program=$(echo "${times[unitfund_first_frame]}" | median)
echo "bare window to its first frame (us):   ${times[bare_window_first_frame]}-> median $bare"
echo "unitfund.exe to its first frame (us):  ${times[unitfund_first_frame]}-> median $program"
awk -v p="$program" -v b="$bare" -v g="$goal" 'BEGIN {
  r = p / b
  printf "ratio start-up to first frame under wine: %.2fx (goal <= %.1fx) %s\n", r, g, (r <= g ? "met" : "MISSED")
}'

#!/usr/bin/env bash
# Runs the Windows unitfund-table (through the emulator, wine) and the Linux
# one under the same locale with the same arguments: standard output and the
# exit status must be byte for byte the same, and so must standard error but
# for its line ends (a Windows program's text-mode stream writes CR LF).
#   same_as_linux.sh LOCALE LINUX_TOOL -- WINDOWS_COMMAND... -- ARGS...
set -uo pipefail
locale=$1 linux_tool=$2
shift 2
[ "${1:-}" = -- ] || { echo "usage: same_as_linux.sh LOCALE LINUX_TOOL -- COMMAND... -- ARGS..."; exit 2; }
shift
windows=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do windows+=("$1"); shift; done
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

LC_ALL=$locale "$linux_tool" "$@" >"$out/linux.out" 2>"$out/linux.err"
linux_status=$?
LC_ALL=$locale "${windows[@]}" "$@" >"$out/windows.out" 2>"$out/windows.err"
windows_status=$?
tr -d '\r' <"$out/windows.err" >"$out/windows.err.lf"

status=0
if [ "$linux_status" != "$windows_status" ]; then
  echo "exit status: Linux $linux_status, Windows $windows_status"
  status=1
fi
cmp -s "$out/linux.out" "$out/windows.out" || {
  echo "standard output differs:"
  diff <(od -c "$out/linux.out") <(od -c "$out/windows.out") | head -20
  status=1
}
cmp -s "$out/linux.err" "$out/windows.err.lf" || {
  echo "standard error differs:"
  diff "$out/linux.err" "$out/windows.err.lf" | head -20
  status=1
}
[ $status = 0 ] && echo "same output, standard error and exit status ($linux_status) under $locale"
exit $status

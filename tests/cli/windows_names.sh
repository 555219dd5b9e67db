#!/usr/bin/env bash
# The Windows unitfund-table (through the emulator, wine) saves reports to
# names in several scripts, each to a file of its own name:
#   windows_names.sh COMMAND...
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: windows_names.sh COMMAND..."; exit 2; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

names=("Ü.html" "é.html" "日本.html" "Ωμέγα.html" "Жук.html")
status=0
term=3
for name in "${names[@]}"; do
  if ! LC_ALL=en_GB.UTF-8 "$@" --term "$term" --report "$name" >/dev/null 2>err.txt; then
    echo "--report $name failed: $(cat err.txt)"
    status=1
  fi
  rm -f err.txt
  term=$((term + 1))
done
for name in "${names[@]}"; do
  [ -s "$name" ] || { echo "no file named $name"; status=1; }
done
found=$(find . -type f | wc -l)
[ "$found" = "${#names[@]}" ] || { echo "$found files, not ${#names[@]}:"; ls -b; status=1; }
# Each has its own term, so no two are alike.
unique=$(md5sum -- "${names[@]}" 2>/dev/null | cut -d" " -f1 | sort -u | wc -l)
[ "$unique" = "${#names[@]}" ] || { echo "only $unique different reports"; status=1; }
exit $status

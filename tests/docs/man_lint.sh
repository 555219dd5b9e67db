#!/usr/bin/env bash
# Lints manual pages with mandoc (any warning or error fails) and, where
# man-db is installed, with groff through "man --warnings" (any message
# fails). Exit 77, which CTest counts as skipped, when mandoc is missing.
#   man_lint.sh PAGE...
set -uo pipefail
command -v mandoc >/dev/null || { echo "SKIP: mandoc is not installed"; exit 77; }
status=0
for page in "$@"; do
  mandoc -T lint -W warning "$page" || status=1
  if command -v man >/dev/null; then
    messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$messages" ]; then
      echo "$messages"
      status=1
    fi
  fi
done
[ $status = 0 ] && echo "no warnings in: $*"
exit $status

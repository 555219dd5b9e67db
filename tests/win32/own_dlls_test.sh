#!/usr/bin/env bash
# own_dlls_test.sh OBJDUMP PROGRAM...: each program imports only DLLs that
# every Windows has (the C++ runtime and the thread library are linked in),
# so that it runs from the zip without anything beside it.
set -euo pipefail
objdump=$1
shift
own='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|ole32|msvcrt|ws2_32|bcrypt|ntdll)\.dll$'
status=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  echo "$(basename "$program"): $(echo $dlls)"
  for dll in $dlls; do
    if ! [[ $dll =~ $own ]]; then
      echo "  $dll is not one of Windows' own"
      status=1
    fi
  done
done
exit $status

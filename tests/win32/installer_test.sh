#!/usr/bin/env bash
# installer_test.sh INSTALLER FIND_WINDOW_EXE WINE_DIR PREFIX: the Windows
# installer run silently in a fresh wine prefix, as a user without
# administrator rights would: the program, the Start-menu entry, the entry
# among the installed programs, the policy file's type opened by the window
# and the uninstaller are there, the installed window opens, and the
# uninstaller leaves nothing behind. Needs an X
# display (DISPLAY) for the window; skipped (77) without one.
set -euo pipefail
installer=$1 find_window=$2 wine_dir=$3 prefix=$4
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display for the installed window: skipped"
  exit 77
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine() { "$wine_dir/wine64" "$@"; }
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$prefix"
mkdir -p "$prefix"
trap '"$wine_dir/wineserver" --kill 2>/dev/null || true; rm -rf "$prefix"' EXIT
wine wineboot --init >/dev/null 2>&1
"$wine_dir/wineserver" --wait

wine "$installer" /S
"$wine_dir/wineserver" --wait

# The wine user's profile folder: the one beside Public.
user=$(ls "$prefix/drive_c/users" | grep -vx Public | head -n 1)
home="$prefix/drive_c/users/$user"
dir="$home/AppData/Local/Programs/unitfund"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Unit Fund Evolution.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\unitfund'
for file in unitfund.exe unitfund-table.exe README.md LICENSE.txt uninstall.exe; do
  [ -f "$dir/$file" ] || fail "$file is not installed in $dir"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
wine reg query "$key" /v DisplayName 2>/dev/null | grep -q 'Unit Fund Evolution' \
  || fail "no entry among the installed programs"
wine reg query "$key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' \
  || fail "the entry names no uninstaller"
classes='HKCU\Software\Classes'
wine reg query "$classes\.unitfund" /ve 2>/dev/null | grep -q 'unitfund\.policy' \
  || fail ".unitfund is not unitfund.policy"
wine reg query "$classes\.unitfund" /v 'Content Type' 2>/dev/null \
  | grep -q 'application/x-unitfund+toml' || fail ".unitfund has no content type"
wine reg query "$classes\unitfund.policy\shell\open\command" /ve 2>/dev/null | tr -d '\r' \
  | grep -qF 'Programs\unitfund\unitfund.exe" "%1"' || fail "unitfund.policy is not opened by unitfund.exe"
echo "installed: $(ls "$dir" | tr '\n' ' ')"

# The installed program opens its window; the helper finds it by its
# caption and closes it.
wine 'C:\users\'"$user"'\AppData\Local\Programs\unitfund\unitfund.exe' &
program=$!
found=$(wine "$find_window" "Unit Fund Evolution" 60 | tr -d '\r')
echo "window: $found"
wait "$program" || fail "the installed program ended with $?"
[ "$found" = "found 1269x718" ] || fail "the installed program's window: $found"

# Uninstalled while the program is open, silently: the uninstaller closes
# it, and then removes its files. The uninstaller runs a copy of itself from
# the temporary folder, so that it can remove its own file: the server's
# end is the uninstall's end.
wine 'C:\users\'"$user"'\AppData\Local\Programs\unitfund\unitfund.exe' &
program=$!
found=$(wine "$find_window" "Unit Fund Evolution" 60 open | tr -d '\r')
[ "$found" = "found 1269x718" ] || fail "the installed program's window, again: $found"
wine "$dir/uninstall.exe" /S
for _ in $(seq 300); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the uninstaller left the program running"
wait "$program" || fail "the program closed by the uninstaller ended with $?"
"$wine_dir/wineserver" --wait
[ ! -e "$dir" ] || fail "the uninstaller left $(ls -A "$dir" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left the entry"; fi
for left in "$classes\.unitfund" "$classes\unitfund.policy" \
  "$classes\MIME\Database\Content Type\application/x-unitfund+toml"; do
  if wine reg query "$left" >/dev/null 2>&1; then fail "the uninstaller left $left"; fi
done
echo "uninstalled"

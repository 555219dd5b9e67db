#!/usr/bin/env bash
# Writes the reports that the browser tests read, and has Chromium load each
# one once: the default report for its DOM, a screenshot and a print on Letter
# paper; the same page printed on A4; an eighty-year report printed; and the DOM
# of a report whose boxes hold markup. Also writes what the table tool prints
# for the same policy, for the tests to compare.
# Usage: render_report.sh UNITFUND_TABLE CHROMIUM OUTPUT_DIR
set -euo pipefail
tool=$1 chromium=$2 out=$3
rm -rf "$out"
mkdir -p "$out"

have_locale() { locale -a 2>/dev/null | grep -qix "${1/UTF-8/utf8}"; }
uk=C.UTF-8
have_locale en_GB.UTF-8 && uk=en_GB.UTF-8
swiss=$uk
have_locale de_CH.UTF-8 && swiss=de_CH.UTF-8
echo "$uk" >"$out/default.locale"
echo "$swiss" >"$out/injection.locale"

LC_ALL=$uk "$tool" --report "$out/default.html"
LC_ALL=$uk "$tool" >"$out/default.txt"
LC_ALL=$uk "$tool" --explain >"$out/default.explain"
LC_ALL=$uk "$tool" --profit >"$out/profit.txt"
LC_ALL=$uk "$tool" --profit --csv >"$out/profit.csv"
# Chromium prints on Letter unless the page asks for another size.
sed 's|<style>|<style>@page { size: A4; }|' "$out/default.html" >"$out/a4.html"
LC_ALL=$uk "$tool" --term 80 --age 15 --report "$out/long.html"
# The premium's text is no number, so the walk stops at Reset: status 1.
status=0
LC_ALL=$swiss "$tool" --premiums '<script>alert(1)</script>' \
  --term '"><img src=x onerror=alert(1)>' --report "$out/injection.html" || status=$?
[ "$status" -eq 1 ]

# Each launch with a profile of its own, thrown away after it.
browser() {
  local profile status=0
  profile=$(mktemp -d)
  timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" "$@" 2>>"$out/chromium.log" || status=$?
  rm -rf "$profile"
  return "$status"
}
url() { local path=$1; echo "file://${path// /%20}"; }

browser --window-size=1280,1800 --screenshot="$out/default.png" \
  --print-to-pdf="$out/letter.pdf" --dump-dom "$(url "$out/default.html")" >"$out/default.dom"
browser --print-to-pdf="$out/a4.pdf" "$(url "$out/a4.html")"
browser --print-to-pdf="$out/long.pdf" "$(url "$out/long.html")"
browser --dump-dom "$(url "$out/injection.html")" >"$out/injection.dom"

for pdf in letter a4 long; do
  pdfinfo "$out/$pdf.pdf" >"$out/$pdf.info"
  pdftotext -layout "$out/$pdf.pdf" "$out/$pdf.txt"
  pdftotext -f 1 -l 1 -bbox "$out/$pdf.pdf" "$out/$pdf.page1.html"
done

#!/usr/bin/env bash
# Writes the reports that the browser tests read, and has Chromium load each
# one once: the default report for its DOM, a screenshot and a print on Letter
# paper; the same page printed on A4; an eighty-year report printed; the DOMs
# of a report whose boxes hold markup, of one whose profit test has an IRR,
# of one with a text holding a right-to-left override and of one typed in
# Latin-1 (when such a locale is installed); and the layout of the default
# report, the same in French amounts, a huge-premium and the eighty-year report, each laid out at 1280, 1024 and
# 390 CSS pixels wide, as a page that frames them measures it. Also writes
# what the table tool prints for the same policies, for the tests to compare.
# Usage: render_report.sh UNITFUND_TABLE CHROMIUM OUTPUT_DIR
set -euo pipefail
tool=$1 chromium=$2 out=$3
rm -rf "$out"
mkdir -p "$out"

# locale -a names the set in lower case without dashes: en_GB.iso88591.
have_locale() {
  local listed
  listed="${1%%.*}.$(printf '%s' "${1#*.}" | tr -d '-' | tr '[:upper:]' '[:lower:]')"
  locale -a 2>/dev/null | grep -qix "$listed"
}
uk=C.UTF-8
have_locale en_GB.UTF-8 && uk=en_GB.UTF-8
swiss=$uk
have_locale de_CH.UTF-8 && swiss=de_CH.UTF-8
french=$uk
have_locale fr_FR.UTF-8 && french=fr_FR.UTF-8
echo "$uk" >"$out/default.locale"
echo "$swiss" >"$out/injection.locale"

LC_ALL=$uk "$tool" --report "$out/default.html"
# The widest amounts of a common locale: "1 000,00 €" with its spaces.
LC_ALL=$french "$tool" --report "$out/french.html"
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

# A profit test with an IRR: the first year's expenses make it lose first.
LC_ALL=$uk "$tool" --initial-e 600 --report "$out/irr.html"
LC_ALL=$uk "$tool" --initial-e 600 --profit --csv >"$out/irr.csv"
# A premium so large that every amount has dozens of digits.
LC_ALL=$uk "$tool" --premiums 1e75 --report "$out/huge.html"
# A typed text that turns what follows it right to left: the walk stops at
# Reset, quoting it.
status=0
LC_ALL=$uk "$tool" --premiums $'\u202e1000' --report "$out/bidi.html" || status=$?
[ "$status" -eq 1 ]
# A text typed in Latin-1, where the locale says so: "\xa3" is "£" there.
latin1=
for name in en_GB.ISO-8859-1 fr_FR.ISO-8859-1 de_DE.ISO-8859-1; do
  have_locale "$name" && { latin1=$name; break; }
done
echo "$latin1" >"$out/latin1.locale"
if [ -n "$latin1" ]; then
  status=0
  LC_ALL=$latin1 "$tool" --premiums $'\xa31000' --report "$out/latin1.html" || status=$?
  [ "$status" -eq 1 ]
fi

# The page that lays out each report in frames of the widths a reader's
# screen has, and writes what it measures of them into its own DOM, one
# tab-separated fact a line (report_browser_test.cpp reads them). The frames
# are the reports' own files, so each report is laid out as a browser shows
# it; their styles do not change.
cat >"$out/layout.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>layout</title></head>
<body style="margin:0">
<pre id="measurements"></pre>
<script>
"use strict";
const frames = [];
for (const report of ["default", "french", "huge", "long"])
  for (const width of [1280, 1024, 390])
    frames.push({report, width});
const lines = [];
const say = (...fields) => lines.push(fields.join("\t"));
const named = (element) =>
  element.tagName.toLowerCase() + (element.className && typeof element.className === "string"
                                        ? "." + element.className.replace(/ /g, ".") : "");
function measure(report, width, doc) {
  const view = doc.defaultView;
  const at = report + "@" + width;
  const root = doc.documentElement;
  say("page", at, root.scrollWidth, root.clientWidth);
  // Any box whose content reaches past it: a scrolling box says so, apart.
  for (const element of doc.body.querySelectorAll("*")) {
    if (element.closest("svg"))
      continue;
    const style = view.getComputedStyle(element);
    if (style.display === "inline" || style.display === "none" || element.clientWidth === 0)
      continue;
    if (element.scrollWidth > element.clientWidth + 1)
      say(style.overflowX === "auto" ? "scrolls" : "overflow", at, named(element),
          element.scrollWidth, element.clientWidth);
  }
  // Each scrolling table scrolled to its end: where its year cells are.
  for (const box of doc.querySelectorAll(".scroll")) {
    box.scrollLeft = box.scrollWidth;
    const year = box.querySelector("tbody td");
    const last = box.querySelector("tbody tr td:last-child");
    say("sticky", at, named(box.querySelector("table")),
        year.getBoundingClientRect().left - box.getBoundingClientRect().left,
        last.getBoundingClientRect().right - box.getBoundingClientRect().right);
    box.scrollLeft = 0;
  }
  const chart = doc.querySelector("figure svg");
  if (!chart)
    return;
  const picture = chart.getBoundingClientRect();
  say("picture", at, picture.width, picture.height);
  for (const text of chart.querySelectorAll("text")) {
    const size = parseFloat(view.getComputedStyle(text).fontSize) * text.getScreenCTM().d;
    say("text", at, size.toFixed(2), text.textContent);
  }
  for (const mark of chart.querySelectorAll("*")) {
    if (["title", "desc", "tspan"].includes(mark.tagName))
      continue;
    const box = mark.getBoundingClientRect();
    for (const name of ["width", "height", "r"]) {
      const value = mark.getAttribute(name);
      if (value !== null && parseFloat(value) < 0)
        say("negative", at, mark.tagName, name, value);
    }
    if (box.left < picture.left - 0.5 || box.top < picture.top - 0.5 ||
        box.right > picture.right + 0.5 || box.bottom > picture.bottom + 0.5)
      say("outside", at, mark.tagName, box.left - picture.left, box.top - picture.top,
          picture.right - box.right, picture.bottom - box.bottom, mark.textContent);
  }
  for (const bar of chart.querySelectorAll("rect[data-year]"))
    say("bar", at, bar.getAttribute("data-year"), bar.getBoundingClientRect().height);
}
let waiting = frames.length;
for (const {report, width} of frames) {
  const frame = document.createElement("iframe");
  // A desktop's window is shorter than the page: its scroll bar takes its
  // width from the page's. A phone's scroll bar takes none.
  const height = width === 390 ? 9000 : 700;
  frame.style.cssText = `display:block;border:0;width:${width}px;height:${height}px`;
  frame.addEventListener("load", () => {
    measure(report, width, frame.contentDocument);
    if (--waiting === 0) {
      lines.push("done");
      document.getElementById("measurements").textContent = lines.join("\n");
    }
  });
  frame.src = report + ".html";
  document.body.append(frame);
}
</script>
</body></html>
HTML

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
browser --dump-dom "$(url "$out/irr.html")" >"$out/irr.dom"
browser --dump-dom "$(url "$out/bidi.html")" >"$out/bidi.dom"
if [ -n "$latin1" ]; then
  browser --dump-dom "$(url "$out/latin1.html")" >"$out/latin1.dom"
fi
# The frames' files are read by the page's own script: file access for it.
browser --allow-file-access-from-files --window-size=1400,1000 --virtual-time-budget=20000 \
  --dump-dom "$(url "$out/layout.html")" >"$out/layout.dom"

for pdf in letter a4 long; do
  pdfinfo "$out/$pdf.pdf" >"$out/$pdf.info"
  pdftotext -layout "$out/$pdf.pdf" "$out/$pdf.txt"
  pdftotext -f 1 -l 1 -bbox "$out/$pdf.pdf" "$out/$pdf.page1.html"
done

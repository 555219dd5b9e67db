"""The page's start-up as a user meets it: from navigation start to the first
frame drawn with the first box holding its default text, in headless
Chromium, for the shipped page against a floor that ships nothing of ours to
run: the same page's document as it stands after start-up, saved as static
HTML without its scripts. Both are opened from file:// as a double-click
opens them, alternately, in PAIRS pairs (each pair in turn in the other
order, after one pair that is not counted); prints every time, each side's
median, the ratio of the medians against its goal, and the file's size whole
and compressed against theirs.

The moment is taken the same way on both pages by a script that the browser
itself adds to each document before it loads (not the page's, so the page's
Content-Security-Policy does not apply to it): at each animation frame it
looks for the first box; in the first frame where the box holds its text, it
queues a task of the highest priority, which runs once that frame has been
drawn, and the time then is the figure. The priority matters: where the
parser yields after the window's markup, the window is drawn while the rest
of the page (the program's data block and its scripts) is still being read,
and a task of ordinary priority, such as a posted message, would run only
after the parser had read it all, counting time that the user, who already
sees the window, does not wait for.
  page_load.py PAGE CHROMEDRIVER [PAIRS]
"""

import gzip
import json
import os
import pathlib
import re
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

page_path = pathlib.Path(sys.argv[1]).resolve()
chromedriver = sys.argv[2]
pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 21

SIZE_GOAL = 1_000_000
GZIP_GOAL = 350_000
RATIO_GOAL = 1.5

# Added to every document before its own scripts run; EXPECTED is the first
# box's text.
WATCH = r"""
(() => {
  const expected = EXPECTED;
  if (location.protocol !== 'file:') return;
  const look = () => {
    const box = document.querySelector('#window input');
    if (box && box.value === expected) {
      const drawn = () => { window.__firstFrame = performance.now(); };
      if (window.scheduler && scheduler.postTask) {
        scheduler.postTask(drawn, { priority: 'user-blocking' });
      } else {
        const channel = new MessageChannel();
        channel.port1.onmessage = drawn;
        channel.port2.postMessage(0);
      }
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();
"""

# The document as the page's script left it, with each box's text kept as
# markup (a box's typed or set text is not an attribute).
SNAPSHOT = """
for (const box of document.querySelectorAll('input')) box.setAttribute('value', box.value);
return [document.querySelector('#window input').value, document.documentElement.outerHTML];
"""


def chrome(profile):
    options = webdriver.ChromeOptions()
    for argument in ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={profile}", "--window-size=1280,800"]:
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(chromedriver), options=options)


def wait_for(driver, script, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = driver.execute_script(script)
        if value is not None:
            return value
        time.sleep(0.005)
    raise AssertionError(f"timed out: {script}")


def figure(label, value, goal, unit):
    print(f"size {label}: {value} {unit} (goal < {goal} {unit}) {'met' if value < goal else 'MISSED'}")


def static_copy(driver, work):
    """The page after start-up as static HTML without scripts, and the first
    box's text."""
    driver.get(page_path.as_uri())
    wait_for(driver, "return document.body.dataset.ready === 'true' ? true : null")
    expected, html = driver.execute_script(SNAPSHOT)
    html = re.sub(r"<script\b[^>]*>.*?</script>", "", html, flags=re.S)
    # Without a script there is nothing for the policy to allow, and the
    # styles the script set on elements are attributes now, which it would
    # refuse.
    html = re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>', "", html)
    html = html.replace(' data-ready="true"', "")
    static = work / "static.html"
    static.write_text("<!DOCTYPE html>\n" + html, encoding="utf-8")
    assert "<script" not in html and expected, "the static copy keeps a script or lacks the box"
    return static, expected


def first_frame(driver, path):
    driver.get("about:blank")
    driver.get(path.as_uri())
    return wait_for(driver, "return window.__firstFrame ?? null")


def main():
    data = page_path.read_bytes()
    figure(page_path.name, len(data), SIZE_GOAL, "bytes")
    figure(f"{page_path.name} gzip -9", len(gzip.compress(data, 9)), GZIP_GOAL, "bytes")

    load_before = os.getloadavg()
    work = pathlib.Path(tempfile.mkdtemp(prefix="unitfund-page-bench-"))
    driver = chrome(work / "profile")
    browser = driver.capabilities.get("browserVersion", "?")
    try:
        static, expected = static_copy(driver, work)
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": WATCH.replace("EXPECTED", json.dumps(expected))})
        times = {"page": [], "static": []}
        sides = [("static", static), ("page", page_path)]
        for pair in range(-1, pairs):
            for kind, path in sides if pair % 2 == 0 else reversed(sides):
                ms = first_frame(driver, path)
                if pair >= 0:
                    times[kind].append(ms)
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)
    for kind, label in (("static", "static copy"), (page_path.name, page_path.name)):
        values = times["static" if kind == "static" else "page"]
        print(f"{label}, navigation to the first box drawn with its text (ms): "
              f"{' '.join(f'{v:.0f}' for v in values)} -> median {statistics.median(values):.1f}")
    page = statistics.median(times["page"])
    floor = statistics.median(times["static"])
    ratio = page / floor
    print(f"ratio page start-up to the first box drawn with its text, {page_path.name} / static copy: "
          f"{ratio:.2f}x (medians {page:.1f} ms / {floor:.1f} ms over {pairs} pairs; "
          f"goal <= {RATIO_GOAL}x) {'met' if ratio <= RATIO_GOAL else 'MISSED'}")
    # The spread of single pairs, for judging how far the medians can be
    # trusted on a machine that is not idle.
    quartiles = statistics.quantiles([p / s for p, s in zip(times["page"], times["static"])], n=4)
    print(f"pairs' ratios: quartiles {quartiles[0]:.2f}x {quartiles[1]:.2f}x {quartiles[2]:.2f}x")
    print(f"on {os.cpu_count()} cores, Chromium {browser}, load average "
          f"{' '.join(f'{x:.2f}' for x in load_before)} before, "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())} after")


main()

"""unitfund.html against a static page of the same elements: the time from
navigation to the window drawn with Reset usable, as a ratio of medians, and
the file's size whole and compressed, each against its goal.

The page's window is drawn by its script once the program has started, so
its first contentful paint comes after the mark 'unitfund-ready' (the window
built, Reset enabled); the static page is that same document as the script
left it, without the script, drawn by the browser alone.
  page_load.py PAGE CHROMEDRIVER [RUNS]
"""

import gzip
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
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21

SIZE_GOAL = 1_000_000
GZIP_GOAL = 350_000
RATIO_GOAL = 1.5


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


FIRST_PAINT = ("const p = performance.getEntriesByName('first-contentful-paint')[0];"
               "return p ? p.startTime : null")
READY = ("const m = performance.getEntriesByName('unitfund-ready')[0];"
         "return m ? m.startTime : null")


def figure(label, value, goal, unit):
    print(f"size {label}: {value} {unit} (goal < {goal} {unit}) {'met' if value < goal else 'MISSED'}")


def main():
    data = page_path.read_bytes()
    figure("unitfund.html", len(data), SIZE_GOAL, "bytes")
    figure("unitfund.html gzip -9", len(gzip.compress(data, 9)), GZIP_GOAL, "bytes")

    work = pathlib.Path(tempfile.mkdtemp(prefix="unitfund-page-bench-"))
    driver = chrome(work / "profile")
    try:
        driver.get(page_path.as_uri())
        wait_for(driver, READY)
        html = driver.execute_script("return document.documentElement.outerHTML")
        # The same document without its script; no script, so no policy for one.
        html = re.sub(r"<script>.*?</script>", "", html, flags=re.S)
        html = re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>', "", html)
        static = work / "static.html"
        static.write_text("<!DOCTYPE html>\n" + html, encoding="utf-8")
        assert "Resetbtn" in html

        times = {"page": [], "static": []}
        for run in range(runs + 1):
            for kind, path in (("page", page_path), ("static", static)):
                driver.get("about:blank")
                driver.get(path.as_uri())
                painted = wait_for(driver, FIRST_PAINT)
                if kind == "page":
                    ready = wait_for(driver, READY)
                    assert painted >= ready, "the first paint came before the window"
                if run > 0:  # the first of each warms the browser's caches
                    times[kind].append(painted)
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)
    page = statistics.median(times["page"])
    static = statistics.median(times["static"])
    ratio = page / static
    print(f"ratio page load to the window drawn with Reset usable, unitfund.html / static page: "
          f"{ratio:.2f}x (medians {page:.1f} ms / {static:.1f} ms over {runs} loads each; "
          f"goal <= {RATIO_GOAL}x) {'met' if ratio <= RATIO_GOAL else 'MISSED'}")


main()

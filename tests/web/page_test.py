"""unitfund.html in headless Chromium, against the native programs.

Every text the page shows is read back by its control's name and compared
with what the native build shows for the same actions: the table tool's
event log for the default walk, and web_oracle (the presenter natively, with
a view that records) for random assumptions, the keyboard walk, the error
dialog and the context menu's actions.

Run by CTest (web_page_in_chromium) with Debian's python3, which sees
python3-selenium:
  page_test.py PAGE WEB_ORACLE UNITFUND_TABLE CHROMEDRIVER OUTPUT_DIR [unittest args]
"""

import base64
import functools
import http.server
import json
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PAGE, ORACLE, TABLE_TOOL, CHROMEDRIVER, OUTPUT = sys.argv[1:6]
del sys.argv[1:6]
pathlib.Path(OUTPUT).mkdir(parents=True, exist_ok=True)

STEP_ORDER = ["premiumbtn", "Button1", "Button2", "Button5", "Button7", "Button3", "Button6",
              "Button4"]
# The context menu's actions by their number, in FormAction's order.
ACTIONS = {name: number for number, name in enumerate(
    ["OpenPolicy", "SavePolicy", "SaveReport", "CopyWalk", "Undo", "YearsSoFar", "Basis",
     "ProfitTest", "ZoomIn", "ZoomOut", "ActualSize", "Practice", "PennyFigures", "SaveResults",
     "SaveExercise"])}
GLIBC_LOCALES = {"en-GB": "en_GB.UTF-8", "de-DE": "de_DE.UTF-8"}

# What the page shows, in the oracle's terms (web_oracle.cpp's snapshot).
SNAPSHOT = r"""
const main = document.getElementById('window');
const state = {texts: {}, tooltips: {}, boxes: {}, marked: [], enabled: {}};
for (const e of main.querySelectorAll('.control')) {
  if (e.classList.contains('box')) {
    state.boxes[e.id] = e.value;
    if (e.classList.contains('marked')) state.marked.push(e.id);
  } else if (!e.classList.contains('frame')) {
    state.texts[e.id] = e.textContent;
  }
  if (e.classList.contains('button') || e.classList.contains('box')) state.enabled[e.id] = !e.disabled;
  if (e.title) state.tooltips[e.id] = e.title;
}
state.marked.sort();
const focused = document.activeElement;
state.focus = focused && main.contains(focused) ? focused.id : '';
state.ended = !document.getElementById('ended').hidden;
return state;
"""


# A textbook's policy: a four-year endowment with allocations, expenses and
# withdrawals year by year, a surrender penalty, the sum assured plus the
# fund on death and a rate of its own at one age.
POLICY = """[assumptions]
premiums = "1000"
amc = "0.0075"
unit-i = "0.05"
sterling-i = "0.05"
term = "4"
sa = "3000"
age = "40"

[basis]
allocations = ["0.75", "1.05"]
expenses = ["150", "75", "25"]
withdrawals = ["0.03", "0.03"]
surrender-penalty = "50"
death-benefit = "sum-plus-fund"

[mortality]
all-ages = "0.01"
41 = "0.02"
"""

# What the Basis window shows, in the oracle's terms (basis_content_json).
BASIS_STATE = r"""
const d = document.getElementById('basis');
const rows = (id) => [...document.querySelectorAll(`#${id} tbody tr`)]
  .map(r => [...r.querySelectorAll('input')].map(i => i.value));
const checked = (name) => Number(d.querySelector(`input[name=${name}]:checked`).value);
const buttons = [...d.querySelectorAll('.row-buttons button')];
return {years: rows('basis-years'), removeYear: !buttons[1].disabled,
        penalty: checked('basis-penalty'),
        penaltyText: document.getElementById('basis-penalty-text').value,
        penaltyTextEnabled: !document.getElementById('basis-penalty-text').disabled,
        deathBenefit: checked('basis-death'), mortality: checked('basis-mortality'),
        allAges: document.getElementById('basis-all-ages').value,
        allAgesEnabled: !document.getElementById('basis-all-ages').disabled,
        ages: rows('basis-ages'), removeAge: !buttons[3].disabled,
        note: d.querySelector('.note').textContent};
"""

# Two columns pasted into the ages' table, as a spreadsheet's copy gives them.
PASTE = """
const data = new DataTransfer();
data.setData('text/plain', arguments[0]);
document.getElementById('basis-ages').dispatchEvent(
  new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
"""

# Reset, then each step the focus moves to, in the page itself: each
# click's state, and the error dialog's words when it comes (then OK).
WALK = """
const done = arguments[arguments.length - 1];
const steps = %s;
const snap = () => { %s };
const later = () => new Promise(r => setTimeout(r, 0));
(async () => {
  const results = [];
  let next = 'Resetbtn';
  for (let i = 0; i < 8 * 12; i++) {
    document.getElementById(next).click();
    await later();
    const dialogs = [];
    const dialog = document.getElementById('error');
    if (dialog.open) {
      dialogs.push({title: document.getElementById('error-title').textContent,
                    text: document.getElementById('error-text').textContent,
                    buttons: [...dialog.querySelectorAll('.buttons button')].map(b => b.textContent)});
      document.getElementById('error-ok').click();
      await later();
    }
    results.push({clicked: next, state: snap(), dialogs});
    next = document.activeElement.id;
    if (dialogs.length || !steps.includes(next)) break;
  }
  done(results);
})();
""" % (json.dumps(STEP_ORDER), SNAPSHOT)


# Under forced colours: each frame's border widths and colour beside the
# colours inside and around it; each visible text's colour beside the
# background it stands on; a marked and an unmarked box's backgrounds.
FORCED_COLORS_CHECK = """
const style = (e) => getComputedStyle(e);
const opaque = (c) => c !== 'transparent' && !/rgba\\(.*, 0\\)$/.test(c);
const backOf = (e) => {
  for (let n = e; n; n = n.parentElement)
    if (opaque(style(n).backgroundColor)) return style(n).backgroundColor;
  return 'rgb(255, 255, 255)';
};
const shown = (e) => e.getClientRects().length && style(e).visibility !== 'hidden';
const kindOf = (e) => e.closest('#tip') ? 'tip' : e.closest('dialog') ? 'dialog'
  : e.matches('input') ? 'box' : e.matches('button') ? 'button'
  : e.matches('.value') ? 'value' : e.matches('label') ? 'caption' : e.tagName;
const frames = [...document.querySelectorAll('.frame')].map((f) => {
  const s = style(f);
  return [f.id, [s.borderTopWidth, s.borderRightWidth, s.borderBottomWidth, s.borderLeftWidth]
    .map(parseFloat), s.borderTopColor, backOf(f), backOf(f.parentElement)];
});
const texts = [...document.querySelectorAll('body *')].filter((e) => shown(e) &&
    (e.matches('input') || [...e.childNodes].some((n) => n.nodeType === 3 && n.data.trim())))
  .map((e) => [e.id || e.textContent.slice(0, 20), kindOf(e), style(e).color, backOf(e)]);
const marked = document.querySelector('input.control.marked');
const unmarked = document.querySelector('input.control:not(.marked):not(:disabled)');
return {frames, texts, marked: marked && backOf(marked), unmarked: unmarked && backOf(unmarked)};
"""


def chrome(language="en-GB", size=(1280, 800), mobile=False, downloads=None):
    options = webdriver.ChromeOptions()
    profile = tempfile.mkdtemp(prefix="unitfund-chromium-")
    for argument in ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}",
                     f"--lang={language}", f"--accept-lang={language}",
                     f"--window-size={size[0]},{size[1]}"]:
        options.add_argument(argument)
    prefs = {"intl.accept_languages": language}
    if downloads:
        prefs.update({"download.default_directory": downloads,
                      "download.prompt_for_download": False})
    options.add_experimental_option("prefs", prefs)
    if mobile:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": size[0], "height": size[1], "pixelRatio": 2.0,
                              "touch": True, "mobile": True}})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.profile = profile
    driver.set_script_timeout(120)
    if not mobile:
        # The page's own area at the size asked for, whatever the window's
        # frame takes.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": False})
    return driver


def quit_chrome(driver):
    driver.quit()
    shutil.rmtree(driver.profile, ignore_errors=True)


def page_url(language=None):
    url = pathlib.Path(PAGE).resolve().as_uri()
    return f"{url}?lang={language}" if language else url


def wait_for(predicate, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError("timed out waiting")


def open_page(driver, language=None):
    driver.get(page_url(language))
    wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"))


def settle(driver):
    """Until the program has answered every call the page made."""
    driver.execute_script("return new Promise(r => setTimeout(r, 0))")


def snapshot(driver):
    settle(driver)
    return driver.execute_script(SNAPSHOT)


def dialog_open(driver):
    return driver.execute_script("return document.getElementById('error').open")


def dialog_shown(driver):
    return driver.execute_script(
        "return {title: document.getElementById('error-title').textContent,"
        " text: document.getElementById('error-text').textContent,"
        " buttons: [...document.querySelectorAll('#error .buttons button')].map(b => b.textContent)}")


def oracle(commands):
    lines = "".join("\t".join(c) + "\n" for c in commands)
    run = subprocess.run([ORACLE], input=lines.encode(), capture_output=True, check=True)
    return [json.loads(line) for line in run.stdout.decode().splitlines()]


def oracle_settings(driver):
    decimal, thousands, positive, negative, symbol = driver.find_element(
        By.ID, "window").get_attribute("data-number-settings").split("\t")
    return ("settings", decimal, thousands, positive, negative, symbol)


def type_box(driver, box, text):
    element = driver.find_element(By.ID, box)
    element.send_keys(Keys.CONTROL, "a")
    element.send_keys(text if text else Keys.BACKSPACE)


def press_ctrl(driver, key, shift=False):
    chain = ActionChains(driver).key_down(Keys.CONTROL)
    if shift:
        chain = chain.key_down(Keys.SHIFT)
    chain = chain.send_keys(key)
    if shift:
        chain = chain.key_up(Keys.SHIFT)
    chain.key_up(Keys.CONTROL).perform()


AXE = os.environ.get("UNITFUND_AXE", "")


def accessibility_violations(driver):
    """axe-core's WCAG 2.1 A and AA violations of the page as it stands, each
    as its rule and the markup of the elements it found; a text whose
    contrast axe-core could not measure (something over it) counts too."""
    if not os.path.isfile(AXE):
        raise AssertionError(f"axe-core is missing ({AXE or 'UNITFUND_AXE unset'}): "
                             "scripts/test web installs it")
    # Through the DevTools protocol, where the page's own script policy does
    # not reach.
    driver.execute_cdp_cmd("Runtime.evaluate", {
        "expression": pathlib.Path(AXE).read_text(encoding="utf-8")})
    run = driver.execute_cdp_cmd("Runtime.evaluate", {
        "expression": "axe.run(document, {runOnly: {type: 'tag', values:"
                      " ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})"
                      ".then(r => [...r.violations,"
                      " ...r.incomplete.filter(v => v.id === 'color-contrast')]"
                      ".map(v => ({rule: v.id, help: v.help,"
                      " nodes: v.nodes.map(n => n.html + ' ' + n.failureSummary)})))",
        "awaitPromise": True, "returnByValue": True})
    if "exceptionDetails" in run:
        raise AssertionError(f"axe-core did not run: {run['exceptionDetails']}")
    return run["result"]["value"]


def link_fragment(data):
    return "#policy=" + base64.urlsafe_b64encode(data).decode().rstrip("=")


def walks_as_logged(test, driver, log):
    """Reset, then each step the focus moves to, every figure it writes and
    its explanation as the table tool's --explain line says."""
    names = driver.execute_script(
        "return Object.fromEntries([...document.querySelectorAll('.value')]"
        ".map(e => [e.getAttribute('aria-label'), e.id]))")
    driver.find_element(By.ID, "Resetbtn").click()
    settle(driver)
    lines = log.splitlines()
    for line in lines:
        head, explained = line.split(": ", 1)
        step = driver.switch_to.active_element
        test.assertIn(step.get_attribute("id"), STEP_ORDER, head)
        test.assertEqual(step.text, head.split(", ", 1)[1])
        step.click()
        state = snapshot(driver)
        for sentence in explained.split("; "):
            name = sentence.split(" = ", 1)[0]
            # The text is the last result, before any words after it.
            text = sentence.rsplit(" = ", 1)[1].split(", ", 1)[0].split(": ", 1)[0]
            label = names[name]
            test.assertEqual(state["texts"][label], text, f"{head}: {name}")
            test.assertEqual(state["tooltips"][label], sentence, f"{head}: {name}")
    test.assertEqual(driver.switch_to.active_element.get_attribute("id"), "Resetbtn")
    return lines


# Practice as the page shows it, in the oracle's terms (its "practice").
PRACTICE = r"""
const answers = {};
for (const box of document.querySelectorAll('#window .practice.answer')) {
  const label = box.id.slice(0, -'_answer'.length);
  const mark = document.getElementById(label + '_mark');
  const kind = ['waiting', 'right', 'wrong', 'shown'].find(k => mark.classList.contains(k)) || 'none';
  const glyph = mark.querySelector('.glyph');
  answers[label] = {open: !box.hidden, text: box.value, mark: kind,
                    note: mark.textContent.slice(glyph ? glyph.textContent.length + 1 : 0)};
}
const showMe = document.getElementById('showmebtn');
const checked = {};
for (const entry of document.querySelectorAll('#menu [aria-checked]'))
  checked[entry.dataset.action] = entry.getAttribute('aria-checked') === 'true';
return {answers, showMe: {shown: !showMe.hidden, enabled: !showMe.disabled}, checked,
        score: document.querySelector('#years .score').textContent};
"""


def practice_state(driver):
    settle(driver)
    return {"main": driver.execute_script(SNAPSHOT), "practice": driver.execute_script(PRACTICE)}


def practice_comparable(expected):
    practice = {k: expected["practice"][k] for k in ("answers", "showMe", "checked", "score")}
    return {"main": comparable(expected), "practice": practice}


def answer_sheet(exercise):
    """The table tool's answer sheet of an exercise file: each figure's text
    to the penny by its step and its name, in order."""
    with tempfile.NamedTemporaryFile("w", suffix=".unitfund", delete=False) as file:
        file.write(exercise)
    try:
        lines = subprocess.run([TABLE_TOOL, "--answers", "--policy", file.name],
                               capture_output=True, check=True,
                               env={**os.environ, "LC_ALL": "en_GB.UTF-8"}).stdout.decode()
    finally:
        os.unlink(file.name)
    sheet = {}
    for line in lines.splitlines():
        if not line.startswith("Year "):
            continue  # the title
        head, text = line.rsplit(": ", 1)
        year, step, name = head.split(", ")
        sheet[(year, step, name)] = text
    return sheet


def press_alt(driver, key):
    ActionChains(driver).key_down(Keys.ALT).send_keys(key).key_up(Keys.ALT).perform()


def comparable(expected):
    """The oracle's snapshot without what the page keeps elsewhere."""
    return {k: expected[k] for k in ("texts", "tooltips", "boxes", "marked", "enabled", "focus",
                                     "ended")}


def page_without_program(folder, held):
    """A copy of the page whose program does not start: without the page's
    main script (the first scripts alone, as the browser runs them before the
    program), or, held, with that script kept until unitfundGo() is called
    (the policy, which allows the script by its hash, left out)."""
    page = pathlib.Path(PAGE).read_text(encoding="utf-8")
    start = page.rindex("<script>")
    end = page.rindex("</script>") + len("</script>")
    main = page[start + len("<script>"):end - len("</script>")]
    if held:
        page = page[:start] + f"<script>window.unitfundGo = () => {{\n{main}\n}};</script>" + page[end:]
        page = re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>', "", page)
    else:
        page = page[:start] + page[end:]
    copy = pathlib.Path(folder) / ("held.html" if held else "unstarted.html")
    copy.write_text(page, encoding="utf-8")
    return copy.as_uri()


class PageTest(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.drivers = []

    def tearDown(self):
        for driver in self.drivers:
            errors = [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
            quit_chrome(driver)
            self.assertEqual(errors, [], "the console shows errors")

    def browser(self, **kwargs):
        driver = chrome(**kwargs)
        self.drivers.append(driver)
        return driver

    # The page's clicks, replayed by the oracle, snapshot against snapshot.
    def replay(self, driver, commands, actions):
        """actions: (command tuple) list; the page does each, the oracle too."""
        expected = oracle(commands + [c for a in actions for c in (a, ("snapshot",))])
        for action, want in zip(actions, expected):
            kind = action[0]
            if kind == "type":
                type_box(driver, action[1], action[2])
            elif kind == "click":
                driver.find_element(By.ID, action[1]).click()
            settle(driver)
            for dialog in want["dialogs"]:
                wait_for(lambda: dialog_open(driver))
                self.assertEqual(dialog_shown(driver),
                                 {**dialog, "buttons": [b.replace("&", "") for b in dialog["buttons"]]})
                driver.find_element(By.ID, "error-ok").click()
                settle(driver)
            self.assertFalse(dialog_open(driver))
            self.assertEqual(snapshot(driver), comparable(want), f"after {action}")
        return expected

    def test_default_walk_by_clicks_shows_the_table_tools_texts(self):
        for language, glibc in GLIBC_LOCALES.items():
            with self.subTest(language=language):
                driver = self.browser(language=language)
                open_page(driver)
                log = subprocess.run([TABLE_TOOL, "--explain"], capture_output=True, check=True,
                                     env={**os.environ, "LC_ALL": glibc}).stdout.decode()
                self.assertEqual(len(walks_as_logged(self, driver, log)), 5 * 8)

    def test_random_assumptions_walk_as_natively(self):
        # Fifty policies, their texts typed into the boxes, each walked from
        # Reset to the end of its term or its first error, in three languages:
        # each state on the way as the oracle's for the same actions.
        rng = random.Random(20240611)
        driver = self.browser()
        errors = ends = 0
        for language in ["en-GB", "de-DE", "fr-FR"]:
            open_page(driver, language)
            settings = oracle_settings(driver)
            defaults = snapshot(driver)["boxes"]
            actions, states, dialogs = [], [], []
            for case in range(17 if language != "fr-FR" else 16):
                for box, default in defaults.items():
                    if rng.random() < 0.15:
                        text = random_text(rng, default, settings[1])
                        type_box(driver, box, text)
                        actions.append(("type", box, text))
                        states.append(snapshot(driver))
                        dialogs.append([])
                for step in driver.execute_async_script(WALK):
                    actions.append(("click", step["clicked"]))
                    states.append(step["state"])
                    dialogs.append(step["dialogs"])
            expected = oracle([settings] + [c for a in actions for c in (a, ("snapshot",))])
            self.assertEqual(len(expected), len(actions))
            errors += sum(1 for d in dialogs if d)
            ends += sum(1 for a, s, d in zip(actions, states, dialogs)
                        if s["focus"] == "Resetbtn" and a[1] != "Resetbtn" and not d)
            for action, state, shown, want in zip(actions, states, dialogs, expected):
                self.assertEqual(shown, [{**d, "buttons": [b.replace("&", "") for b in d["buttons"]]}
                                         for d in want["dialogs"]], f"{language} {action}")
                self.assertEqual(state, comparable(want), f"{language} {action}")
        print(f"\n50 policies: {ends} walked to the end of the term, {errors} stopped at an error",
              end=" ", file=sys.stderr)
        # Both ways a walk ends came up: at the end of a term, and at an error.
        self.assertGreaterEqual(errors, 5, "walks that stopped at an error")
        self.assertGreaterEqual(ends, 5, "walks to the end of the term")

    def test_keyboard_walk_tab_to_reset_then_space_or_enter(self):
        driver = self.browser()
        open_page(driver)
        settings = oracle_settings(driver)
        self.assertEqual(driver.switch_to.active_element.get_attribute("id"), "Edit1")
        tabs = 0
        while driver.switch_to.active_element.get_attribute("id") != "Resetbtn":
            ActionChains(driver).send_keys(Keys.TAB).perform()
            tabs += 1
            self.assertLess(tabs, 30)
        # The window's tab order: Reset is the 14th, and Pay Premium before
        # it is disabled.
        self.assertEqual(tabs, 12)
        presses = []
        keys = [Keys.SPACE, Keys.ENTER]
        while True:
            focused = driver.switch_to.active_element.get_attribute("id")
            if presses and focused == "Resetbtn":
                break
            presses.append(("click", focused))
            ActionChains(driver).send_keys(keys[len(presses) % 2]).perform()
            settle(driver)
        self.assertEqual(len(presses), 1 + 5 * 8)
        expected = oracle([settings] + presses + [("snapshot",)])[-1]
        self.assertEqual(snapshot(driver), comparable(expected))

    def test_error_dialog_ok_goes_on_and_abort_ends(self):
        driver = self.browser(language="de-DE")
        open_page(driver)
        settings = oracle_settings(driver)
        # A typed text beyond ASCII is quoted as it was typed.
        self.replay(driver, [settings], [("type", "Edit3", "£5"), ("click", "Resetbtn"),
                                         ("type", "Edit3", "0,05"), ("type", "Edit1", "abc"),
                                         ("click", "Resetbtn")])
        # OK left the rejected box focused with its whole text selected.
        self.assertEqual(driver.execute_script(
            "const e = document.activeElement; return [e.id, e.selectionStart, e.selectionEnd]"),
            ["Edit1", 0, 3])
        # Escape is the default button, OK.
        driver.find_element(By.ID, "Resetbtn").click()
        wait_for(lambda: dialog_open(driver))
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        settle(driver)
        self.assertFalse(dialog_open(driver))
        self.assertFalse(snapshot(driver)["ended"])
        # Abort ends the program: every control disabled and one line says so.
        driver.find_element(By.ID, "Resetbtn").click()
        wait_for(lambda: dialog_open(driver))
        driver.find_element(By.ID, "error-abort").click()
        settle(driver)
        expected = oracle([settings, ("type", "Edit1", "abc"), ("answer", "abort"),
                           ("click", "Resetbtn"), ("snapshot",)])[-1]
        self.assertTrue(expected["ended"])
        state = snapshot(driver)
        self.assertEqual(state["ended"], True)
        self.assertEqual(state["enabled"], expected["enabled"])
        self.assertTrue(driver.execute_script(
            "return [...document.querySelectorAll('#window input, #window button')]"
            ".every(e => e.disabled)"))
        ended = driver.find_element(By.ID, "ended")
        self.assertTrue(ended.text.startswith("The program has ended."))
        # ... and a way to start again.
        driver.find_element(By.ID, "restart").click()
        wait_for(lambda: driver.execute_script(
            "return document.body.dataset.ready === 'true' &&"
            " document.getElementById('ended').hidden"))
        self.assertFalse(driver.find_element(By.ID, "Resetbtn").get_attribute("disabled"))

    def test_nothing_runs_behind_the_error_dialog(self):
        driver = self.browser()
        open_page(driver)
        for button in ("Resetbtn", "premiumbtn", "Button1"):
            driver.find_element(By.ID, button).click()
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("y").key_up(Keys.CONTROL).perform()
        settle(driver)
        texts = snapshot(driver)["texts"]
        type_box(driver, "Edit1", "abc")
        driver.find_element(By.ID, "Resetbtn").click()
        wait_for(lambda: dialog_open(driver))
        # Two Undo shortcuts, and a click on the years window, while it is up.
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("z").send_keys("z") \
            .key_up(Keys.CONTROL).perform()
        ActionChains(driver).move_to_element(driver.find_element(By.ID, "years")).click().perform()
        self.assertTrue(dialog_open(driver))
        driver.find_element(By.ID, "error-ok").click()
        settle(driver)
        self.assertEqual(snapshot(driver)["texts"], texts, "no step undone")

    def test_a_typed_nul_or_lone_surrogate_reaches_the_program_whole(self):
        driver = self.browser()
        open_page(driver)
        settings = oracle_settings(driver)
        # Pasted texts no keyboard types: each goes to the program whole, as
        # the desktop gets it, a lone surrogate as U+FFFD.
        for pasted, as_received in (("10\u000000", "10\u000000"), ("1\ud800", "1\ufffd"),
                                    ("\udc00", "\ufffd"), ("\u202e12", "\u202e12")):
            with self.subTest(pasted=pasted):
                # As UTF-16 code units: WebDriver's JSON cannot carry a lone surrogate.
                units = list(memoryview(pasted.encode("utf-16-le", "surrogatepass")).cast("H"))
                driver.execute_script(
                    "const e = document.getElementById(arguments[0]);"
                    "e.value = String.fromCharCode(...arguments[1]);"
                    "e.dispatchEvent(new Event('input'));", "Edit1", units)
                driver.find_element(By.ID, "Resetbtn").click()
                want = oracle([settings, ("type", "Edit1", as_received), ("click", "Resetbtn"),
                               ("snapshot",)])[-1]
                self.assertTrue(want["dialogs"], "the desktop rejects it")
                wait_for(lambda: dialog_open(driver))
                dialog = want["dialogs"][0]
                self.assertEqual(dialog_shown(driver),
                                 {**dialog, "buttons": [b.replace("&", "") for b in dialog["buttons"]]})
                # Quoted, isolated: an override cannot turn our sentence around.
                self.assertTrue(dialog_shown(driver)["text"].startswith(
                    "\"\u2068" + as_received + "\u2069\" is an invalid"))
                driver.find_element(By.ID, "error-ok").click()
                settle(driver)
                self.assertFalse(dialog_open(driver))

    def test_typed_markup_stays_text_and_only_the_pages_script_runs(self):
        driver = self.browser()
        open_page(driver)
        settings = oracle_settings(driver)
        typed = '<img src=x onerror="document.title=\'typed\'">'
        self.replay(driver, [settings], [("type", "Edit1", typed), ("click", "Resetbtn")])
        self.assertEqual(driver.execute_script("return document.querySelectorAll('img').length"), 0)
        self.assertEqual(driver.title, "Unit Fund Evolution")
        policy = driver.execute_script(
            "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
        # The page's three scripts (the window fitted, its markup checked, the
        # program and its view), each by its hash.
        self.assertRegex(policy, r"^default-src 'none'; script-src (?:'sha256-[A-Za-z0-9+/]{43}=' ){3}"
                                 r"'wasm-unsafe-eval'; style-src 'sha256-[A-Za-z0-9+/]{43}='; ")
        # A script the page did not bring is refused.
        ran = driver.execute_script(
            "const s = document.createElement('script'); s.textContent = 'window.injected = 1';"
            "document.body.append(s); return window.injected === 1")
        self.assertFalse(ran)
        refused = [e for e in driver.get_log("browser") if "Content Security Policy" in e["message"]]
        self.assertTrue(refused)

    def test_context_menu_actions_as_natively(self):
        downloads = tempfile.mkdtemp(prefix="unitfund-downloads-")
        try:
            driver = self.browser(size=(1600, 900), downloads=downloads)
            open_page(driver)
            settings = oracle_settings(driver)
            # The page's clipboard writes, caught.
            driver.execute_script(
                "navigator.clipboard.writeText = t => { window.copied = t; return Promise.resolve(); }")
            body = driver.find_element(By.ID, "window")
            press = functools.partial(press_ctrl, driver)
            walk = [("click", "Resetbtn")] + [("click", b) for b in STEP_ORDER * 2]
            for action in walk:
                driver.find_element(By.ID, action[1]).click()
            settle(driver)
            expected = oracle([settings] + walk + [
                ("act", str(ACTIONS["CopyWalk"])), ("act", str(ACTIONS["Undo"])), ("snapshot",),
                ("act", str(ACTIONS["YearsSoFar"])), ("act", str(ACTIONS["ZoomIn"])),
                ("snapshot",)])
            press("c", shift=True)
            settle(driver)
            self.assertEqual(driver.execute_script("return window.copied"), expected[0]["copied"])
            body.click()
            press("z")  # Undo, outside a box
            self.assertEqual(snapshot(driver), comparable(expected[0]))
            press("y")
            press("=")
            settle(driver)
            years = driver.execute_script(
                "const t = document.querySelector('#years table');"
                "return {open: document.getElementById('years').open,"
                " header: [...t.tHead.rows[0].cells].map(c => c.textContent),"
                " rows: [...t.tBodies[0].rows].map(r => [...r.cells].map(c =>"
                " ({text: c.textContent, tooltip: c.title})))}")
            self.assertTrue(years.pop("open"))
            self.assertEqual(years, expected[1]["years"])
            self.assertEqual(expected[1]["zoom"], 110)
            width = driver.execute_script(
                "return document.getElementById('window').getBoundingClientRect().width")
            self.assertAlmostEqual(width, 1269 * 1.1, delta=1)
            # Save report: the page the table tool writes for the same policy.
            driver.find_element(By.ID, "Resetbtn").click()
            press("s")
            report = pathlib.Path(downloads, "policy.html")
            wait_for(report.exists)
            tool = subprocess.run([TABLE_TOOL, "--report", "-"], capture_output=True, check=True,
                                  env={**os.environ, "LC_ALL": "en_GB.UTF-8"}).stdout
            self.assertEqual(wait_for(lambda: report.read_bytes() if report.stat().st_size else b""),
                             tool)
            # The menu offers the same actions, each with its shortcut.
            ActionChains(driver).context_click(driver.find_element(By.ID, "Label19")).perform()
            entries = driver.execute_script(
                "return [...document.querySelectorAll('#menu button')].map(b =>"
                " [b.children[0].textContent, b.children[1].textContent, !b.disabled])")
            self.assertEqual([e[:2] for e in entries],
                             [["Open policy…", "Ctrl+O"], ["Save policy…", "Ctrl+Shift+S"],
                              ["Copy link to this policy", ""], ["Save report…", "Ctrl+S"], ["Copy the walk", "Ctrl+Shift+C"],
                              ["Undo the last step", "Ctrl+Z"], ["Years so far", "Ctrl+Y"],
                              ["Basis", "Ctrl+B"], ["Profit test", "Ctrl+P"],
                              ["Zoom in", "Ctrl++"], ["Zoom out", "Ctrl+-"],
                              ["Actual size", "Ctrl+0"], ["Practice", "Ctrl+Shift+P"],
                              ["Figures to the penny", "Ctrl+Shift+F"],
                              ["Save results…", "Ctrl+Shift+R"],
                              ["Save as exercise…", "Ctrl+Shift+E"]])
        finally:
            shutil.rmtree(downloads, ignore_errors=True)

    def test_open_a_policy_file_save_it_and_refuse_bad_ones(self):
        downloads = tempfile.mkdtemp(prefix="unitfund-downloads-")
        folder = pathlib.Path(tempfile.mkdtemp(prefix="unitfund-policies-"))
        try:
            driver = self.browser(language="de-DE", downloads=downloads)
            open_page(driver)
            settings = oracle_settings(driver)
            files = {"craig.unitfund": POLICY.encode(),
                     "bad.unitfund": b'[assumptions]\npremium = "1000"\n',
                     "big.unitfund": b"#" * (1024 * 1024 + 1)}
            for name, data in files.items():
                pathlib.Path(folder, name).write_bytes(data)
            expected = oracle([settings, ("open", "craig.unitfund",
                                          base64.b64encode(files["craig.unitfund"]).decode()),
                               ("snapshot",), ("act", str(ACTIONS["Basis"])), ("snapshot",),
                               ("open", "bad.unitfund",
                                base64.b64encode(files["bad.unitfund"]).decode()),
                               ("snapshot",), ("toolarge", "big.unitfund"), ("snapshot",)])
            # Ctrl+O opens the file input's picker, for policy files.
            driver.execute_script(
                "const i = document.getElementById('open-file');"
                "i.click = () => { window.picked = i.accept; };")
            press_ctrl(driver, "o")
            settle(driver)
            self.assertEqual(driver.execute_script("return window.picked"), ".unitfund")
            picker = driver.find_element(By.ID, "open-file")
            picker.send_keys(str(folder / "craig.unitfund"))
            wait_for(lambda: snapshot(driver)["boxes"] == expected[0]["boxes"])
            self.assertEqual(snapshot(driver), comparable(expected[0]))
            self.assertEqual(driver.find_element(By.ID, "Edit1").get_attribute("value"), "1000")
            self.assertEqual(driver.find_element(By.ID, "Edit4").get_attribute("value"), "0,0075")
            # The replaced boxes are disabled, saying where their values are set.
            self.assertTrue(driver.find_element(By.ID, "Edit2").get_attribute("disabled"))
            press_ctrl(driver, "b")
            settle(driver)
            self.assertEqual(driver.execute_script(BASIS_STATE), expected[1]["basis"])
            self.assertEqual(expected[1]["basis"]["years"][1], ["1,05", "75", "0,03"])
            # Save policy: a download of the file the program writes.
            press_ctrl(driver, "s", shift=True)
            saved = pathlib.Path(downloads, "policy.unitfund")
            wait_for(lambda: saved.exists() and saved.stat().st_size)
            self.assertEqual(saved.read_text(encoding="utf-8"), expected[0]["policy"])
            csv = [subprocess.run([TABLE_TOOL, "--csv", "--policy", str(path)], capture_output=True,
                                  check=True).stdout for path in (saved, folder / "craig.unitfund")]
            self.assertEqual(csv[0], csv[1])
            # A bad file and one too large: the dialog, and nothing changed.
            for name, want in [("bad.unitfund", expected[2]), ("big.unitfund", expected[3])]:
                picker.send_keys(str(folder / name))
                wait_for(lambda: dialog_open(driver))
                self.assertEqual([dialog_shown(driver)],
                                 [{**d, "buttons": [b.replace("&", "") for b in d["buttons"]]}
                                  for d in want["dialogs"]], name)
                driver.find_element(By.ID, "error-ok").click()
                settle(driver)
                self.assertEqual(snapshot(driver)["boxes"], expected[0]["boxes"], name)
                self.assertEqual(driver.execute_script(BASIS_STATE), expected[1]["basis"], name)
            self.assertIn('Cannot open the policy "\u2068bad.unitfund\u2069": line 2, column 1: unknown key',
                          expected[2]["dialogs"][0]["text"])
        finally:
            shutil.rmtree(downloads, ignore_errors=True)
            shutil.rmtree(folder, ignore_errors=True)

    def test_a_link_carries_the_policy_there_and_back(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="unitfund-policies-"))
        try:
            policy = folder / "craig.unitfund"
            policy.write_text(POLICY, encoding="utf-8")
            driver = self.browser()
            driver.get(page_url() + link_fragment(POLICY.encode()))
            wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"))
            settings = oracle_settings(driver)
            expected = oracle([settings, ("link", link_fragment(POLICY.encode())), ("snapshot",)])[0]
            wait_for(lambda: snapshot(driver)["boxes"] == expected["boxes"])
            self.assertEqual(snapshot(driver), comparable(expected))
            # Every figure of the walk, and its explanation, as the table tool
            # gives them for the file.
            log = subprocess.run([TABLE_TOOL, "--explain", "--policy", str(policy)],
                                 capture_output=True, check=True,
                                 env={**os.environ, "LC_ALL": "en_GB.UTF-8"}).stdout.decode()
            self.assertEqual(len(walks_as_logged(self, driver, log)), 4 * 8)
            self.assertIn("paid on top of the unit fund", log)
            # The context menu copies the page's address with the policy.
            driver.execute_script(
                "navigator.clipboard.writeText = t => { window.copied = t; return Promise.resolve(); }")
            ActionChains(driver).context_click(driver.find_element(By.ID, "Label19")).perform()
            entry = driver.find_element(By.XPATH, "//div[@id='menu']/button[span='Copy link to this policy']")
            self.assertTrue(entry.is_enabled())
            entry.click()
            copied = wait_for(lambda: driver.execute_script("return window.copied"))
            self.assertEqual(copied, page_url() + link_fragment(expected["policy"].encode()))
            # ... which opens the same policy in a page of its own.
            driver.get("about:blank")
            driver.get(copied)
            wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"))
            wait_for(lambda: snapshot(driver)["boxes"] == expected["boxes"])
            # A link cut short: the dialog, then the defaults.
            bad = "#policy=W2Fzc3VtcHRpb25zXQ*"
            want = oracle([settings, ("link", bad), ("snapshot",)])[0]
            driver.get("about:blank")
            driver.get(page_url() + bad)
            wait_for(lambda: dialog_open(driver))
            self.assertEqual([dialog_shown(driver)],
                             [{**d, "buttons": [b.replace("&", "") for b in d["buttons"]]}
                              for d in want["dialogs"]])
            driver.find_element(By.ID, "error-ok").click()
            self.assertEqual(snapshot(driver)["boxes"], want["boxes"])
            self.assertEqual(want["boxes"], oracle([settings, ("snapshot",)])[0]["boxes"])
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_a_hostile_link_is_refused_and_the_page_goes_on(self):
        driver = self.browser()
        open_page(driver)
        deep = ".".join(["a"] * 2000) + " = 1\n"
        cases = [
            # Megabytes of fragment: refused before the program copies it.
            ("'#policy=' + 'A'.repeat(8 << 20)", "the file is larger than 1 MB"),
            # Nested deeper than the reader may go, which overflowed its stack.
            (json.dumps(link_fragment(deep.encode())), "line 1, column 7: nested deeper"),
        ]
        for fragment, said in cases:
            driver.execute_script("location.hash = " + fragment)
            wait_for(lambda: dialog_open(driver))
            self.assertIn('Cannot open the policy "link": ' + said, dialog_shown(driver)["text"])
            driver.find_element(By.ID, "error-ok").click()
            settle(driver)
            # Reset still walks, and a later link still opens.
            driver.find_element(By.ID, "Resetbtn").click()
            settle(driver)
            self.assertFalse(dialog_open(driver))
            self.assertTrue(snapshot(driver)["enabled"]["premiumbtn"])
            driver.execute_script("location.hash = " + json.dumps(
                link_fragment(b'[assumptions]\nterm = "7"\n')))
            wait_for(lambda: snapshot(driver)["boxes"]["Edit10"] == "7")
            driver.execute_script("location.hash = ''")

    def test_basis_window_edits_by_keyboard_and_a_reset_walks_with_them(self):
        downloads = tempfile.mkdtemp(prefix="unitfund-downloads-")
        try:
            driver = self.browser(downloads=downloads)
            open_page(driver)
            type_box(driver, "Edit10", "4")
            driver.find_element(By.ID, "Resetbtn").click()
            settle(driver)
            press_ctrl(driver, "b")
            settle(driver)
            active = lambda: driver.switch_to.active_element
            self.assertEqual(active().text, "Add a year")
            for _ in range(3):
                ActionChains(driver).send_keys(Keys.SPACE).perform()
                settle(driver)
            cells = driver.find_elements(By.CSS_SELECTOR, "#basis-years tbody input")
            self.assertEqual(len(cells), 9)
            self.assertEqual(cells[3].accessible_name, "Allocation rate Year 2")
            for index, text in [(0, "0.6"), (3, "1.02"), (1, "200"), (4, "40"), (7, "20"),
                                (2, "0.05"), (5, "0.04")]:
                cells[index].send_keys(text)
            settle(driver)
            # The boxes the rows replace, disabled with the program's word.
            for box in ["Edit2", "Edit12", "Edit7", "Edit8", "Edit9"]:
                element = driver.find_element(By.ID, box)
                self.assertTrue(element.get_attribute("disabled"), box)
                self.assertEqual(element.get_attribute("title"),
                                 "Set year by year in the Basis window (Ctrl+B)", box)
            self.assertFalse(driver.find_element(By.ID, "Edit1").get_attribute("disabled"))
            state = lambda: driver.execute_script(BASIS_STATE)
            self.assertEqual(state()["note"], "Press Reset to start the policy with this basis")
            # Choices by the arrow keys, as radio buttons go.
            driver.find_element(By.CSS_SELECTOR, "input[name=basis-penalty]:checked").send_keys(
                Keys.ARROW_DOWN)
            driver.find_element(By.CSS_SELECTOR, "input[name=basis-death]:checked").send_keys(
                Keys.ARROW_DOWN)
            driver.find_element(By.CSS_SELECTOR, "input[name=basis-mortality]:checked").send_keys(
                Keys.ARROW_DOWN)
            settle(driver)
            driver.find_element(By.ID, "basis-penalty-text").send_keys("25")
            driver.find_element(By.ID, "basis-all-ages").send_keys("0.012")
            driver.execute_script(PASTE, "age\tq\r\n61\t0.02\r\n62\t0.025\r\n")
            settle(driver)
            shown = state()
            self.assertEqual([shown[k] for k in ("penalty", "deathBenefit", "mortality")], [1, 1, 1])
            self.assertEqual(shown["ages"], [["61", "0.02"], ["62", "0.025"]])
            self.assertTrue(shown["penaltyTextEnabled"] and shown["allAgesEnabled"])
            # Every control of the window in the Tab order, each with a name.
            first = active()
            names, seen = [], set()
            for _ in range(60):
                element = active()
                if not driver.execute_script(
                        "return document.getElementById('basis').contains(arguments[0])", element):
                    break
                seen.add(element.id or element.accessible_name)
                names.append(element.accessible_name)
                ActionChains(driver).send_keys(Keys.TAB).perform()
            self.assertTrue(all(names), names)
            self.assertIn("Paste ages and rates", names)
            self.assertIn("Rate of death 62", names)
            self.assertIn("Close", names)
            # Escape closes it, back where the focus came from.
            first.send_keys(Keys.ESCAPE)
            self.assertFalse(driver.execute_script("return document.getElementById('basis').open"))
            # Saved, the file holds the edits; walked, the page agrees with the
            # table tool's walk of that file.
            press_ctrl(driver, "s", shift=True)
            saved = pathlib.Path(downloads, "policy.unitfund")
            wait_for(lambda: saved.exists() and saved.stat().st_size)
            text = saved.read_text(encoding="utf-8")
            for line in ['allocations = ["0.6", "1.02"]', 'expenses = ["200", "40", "20"]',
                         'withdrawals = ["0.05", "0.04"]',
                         'surrender-penalty = "25"', 'death-benefit = "sum-plus-fund"',
                         'all-ages = "0.012"', '62 = "0.025"']:
                self.assertIn(line, text)
            log = subprocess.run([TABLE_TOOL, "--explain", "--policy", str(saved)],
                                 capture_output=True, check=True,
                                 env={**os.environ, "LC_ALL": "en_GB.UTF-8"}).stdout.decode()
            self.assertIn("Allocation = allocation rate of year 2 from the basis 1.02", log)
            walks_as_logged(self, driver, log)
            press_ctrl(driver, "b")
            self.assertEqual(state()["note"], "")
        finally:
            shutil.rmtree(downloads, ignore_errors=True)

    def test_number_settings_of_each_language(self):
        # decimal, thousands, positive and negative pattern, symbol; and
        # the allocation box's default in the language's numbers.
        expected = {
            "en-GB": (".\t,\t0\t1\t£", "0.5"),
            "en-US": (".\t,\t0\t1\t$", "0.5"),
            "de-DE": (",\t.\t3\t8\t€", "0,5"),
            "fr-FR": (",\t \t3\t8\t€", "0,5"),
            "de-CH": (".\t'\t2\t2\tCHF", "0.5"),
            "ja-JP": (".\t,\t0\t1\t￥", "0.5"),
        }
        driver = self.browser()
        for language, (settings, allocation) in expected.items():
            with self.subTest(language=language):
                open_page(driver, language)
                self.assertEqual(driver.find_element(By.ID, "window")
                                 .get_attribute("data-number-settings"), settings)
                self.assertEqual(driver.find_element(By.ID, "Edit2").get_attribute("value"),
                                 allocation)
        # The browser's own language when the address names none.
        german = self.browser(language="de-DE")
        open_page(german)
        self.assertEqual(german.find_element(By.ID, "window")
                         .get_attribute("data-number-settings"), expected["de-DE"][0])

    def test_the_markup_holds_only_what_the_program_shows_at_its_start(self):
        # Before the program starts, each box, text and tooltip of the
        # page's markup is the program's own at its start, or empty where
        # the browser's format (or figures to the penny) differs from the
        # one the markup was made with; in en-GB, the one it was made with,
        # none is empty.
        folder = tempfile.mkdtemp(prefix="unitfund-markup-")
        try:
            unstarted = page_without_program(folder, held=False)
            for language, penny in [("en-GB", False), ("de-DE", False), ("en-GB", True)]:
                with self.subTest(language=language, penny=penny):
                    driver = self.browser(language=language)
                    open_page(driver)
                    driver.execute_script(
                        f"localStorage.setItem('unitfund.figuresToThePenny', '{str(penny).lower()}')")
                    driver.refresh()
                    wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"))
                    started = snapshot(driver)
                    driver.get(unstarted)
                    wait_for(lambda: driver.execute_script(
                        "return !document.getElementById('window').hasAttribute('data-unread')"))
                    before = snapshot(driver)
                    for part in ("texts", "tooltips", "boxes", "enabled"):
                        for name, shown in before[part].items():
                            self.assertIn(shown, (started[part].get(name), ""), f"{part} {name}")
                        for name, text in started[part].items():
                            self.assertIn(before[part].get(name, ""), (text, ""), f"{part} {name}")
                    self.assertEqual(before["marked"], started["marked"])
                    if language == "en-GB" and not penny:
                        self.assertEqual({k: before[k] for k in ("texts", "tooltips", "boxes", "enabled")},
                                         {k: started[k] for k in ("texts", "tooltips", "boxes", "enabled")})
                    elif language == "de-DE":
                        # "0,5" to come: left to the program, as are the
                        # texts with the currency in them.
                        self.assertEqual(before["boxes"], {name: "" if "," in text else text
                                                           for name, text in started["boxes"].items()})
                    else:
                        self.assertEqual(before["boxes"], started["boxes"])
                        self.assertEqual(before["texts"]["premiumlabel"], "")
                        self.assertEqual(started["texts"]["premiumlabel"], "£0.00")
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_typed_and_pressed_before_the_program_is_ready_reach_it(self):
        # A box typed in, Reset pressed and a shortcut typed while the
        # program is still to start: the typing is kept, and the program
        # then runs the rest in turn, as natively.
        folder = tempfile.mkdtemp(prefix="unitfund-held-")
        try:
            driver = self.browser()
            open_page(driver)
            settings = oracle_settings(driver)
            driver.get(page_without_program(folder, held=True))
            type_box(driver, "Edit7", "175")
            driver.find_element(By.ID, "Resetbtn").click()
            press_ctrl(driver, "y")
            self.assertIsNone(driver.execute_script("return document.body.dataset.ready ?? null"))
            driver.execute_script("unitfundGo()")
            wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"))
            want = oracle([settings, ("type", "Edit7", "175"), ("click", "Resetbtn"),
                           ("act", str(ACTIONS["YearsSoFar"])), ("snapshot",)])[-1]
            # Years so far took the focus, as it does when opened later.
            shown = snapshot(driver)
            self.assertEqual(shown, {**comparable(want), "focus": ""})
            self.assertTrue(driver.execute_script(
                "const years = document.getElementById('years');"
                "return years.open && years.contains(document.activeElement)"))
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_opened_from_file_with_the_network_off(self):
        driver = self.browser()
        driver.set_network_conditions(offline=True, latency=0, download_throughput=0,
                                      upload_throughput=0)
        open_page(driver)
        driver.find_element(By.ID, "Resetbtn").click()
        settle(driver)
        self.assertFalse(driver.find_element(By.ID, "premiumbtn").get_attribute("disabled"))
        self.assertEqual(driver.execute_script(
            "return performance.getEntriesByType('resource').length"), 0)

    def test_served_by_a_static_server(self):
        # Any server that hands out the file as it is: here Python's, on the
        # loopback address only, for this test alone.
        folder = pathlib.Path(PAGE).resolve().parent
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            driver = self.browser()
            driver.get(f"http://127.0.0.1:{server.server_port}/{pathlib.Path(PAGE).name}")
            wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"))
            driver.find_element(By.ID, "Resetbtn").click()
            settle(driver)
            self.assertFalse(driver.find_element(By.ID, "premiumbtn").get_attribute("disabled"))
            self.assertEqual(driver.execute_script(
                "return performance.getEntriesByType('resource').length"), 0)
        finally:
            server.shutdown()
            server.server_close()

    def test_desktop_screenshot(self):
        driver = self.browser(size=(1280, 800))
        open_page(driver)
        driver.find_element(By.ID, "Resetbtn").click()
        for button in STEP_ORDER:
            driver.find_element(By.ID, button).click()
        settle(driver)
        driver.save_screenshot(os.path.join(OUTPUT, "web-desktop.png"))
        # At the design's size, every control at its place.
        place = driver.execute_script(
            "const r = document.getElementById('Resetbtn').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height]")
        self.assertEqual(place, [32, 413, 100, 25])
        # The Basis window over the diagram's right, the boxes still in view.
        press_ctrl(driver, "b")
        for _ in range(3):
            driver.find_element(By.XPATH, "//button[.='Add a year']").click()
        settle(driver)
        driver.save_screenshot(os.path.join(OUTPUT, "web-desktop-basis.png"))
        basis = driver.execute_script(
            "return document.getElementById('basis').getBoundingClientRect().toJSON()")
        boxes = driver.execute_script(
            "return Math.max(...[...document.querySelectorAll('#window input')]"
            ".map(e => e.getBoundingClientRect().right))")
        self.assertGreater(basis["left"], boxes)
        self.assertLessEqual(basis["bottom"], 800)

    def test_profit_window_by_ctrl_p_against_the_table_tools_profit(self):
        """Ctrl+P: nothing before the first Reset (and no print dialog); then
        the last Reset's profit test, each figure the table tool's, in the
        reader's terms with its explanation, and the signature's bars."""
        driver = self.browser(size=(1280, 800))
        open_page(driver)
        is_open = "return document.getElementById('profit').open"
        press_ctrl(driver, "p")
        settle(driver)
        self.assertFalse(driver.execute_script(is_open))
        driver.find_element(By.ID, "Resetbtn").click()
        press_ctrl(driver, "p")
        settle(driver)
        self.assertTrue(driver.execute_script(is_open))
        shown = driver.execute_script(
            "const d = document.getElementById('profit');"
            "const t = d.querySelector('.profit-table');"
            "return {title: d.querySelector('h1').textContent,"
            " header: [...t.tHead.rows[0].cells].map(c => c.textContent),"
            " rows: [...t.tBodies[0].rows].map(r => [...r.cells].map(c =>"
            "   ({text: c.textContent, tooltip: c.title}))),"
            " summary: [...d.querySelectorAll('.profit-summary tr')].map(r =>"
            "   [r.cells[0].textContent, r.cells[1].textContent]),"
            " bars: [...d.querySelectorAll('.profit-bars .bar')].map(b =>"
            "   b.getBoundingClientRect().height)}")
        driver.save_screenshot(os.path.join(OUTPUT, "web-profit.png"))
        tool = subprocess.run([TABLE_TOOL, "--profit", "--csv"], capture_output=True, check=True,
                              env={**os.environ, "LC_ALL": "en_GB.UTF-8"}).stdout.decode()
        records = [line.split(",") for line in tool.splitlines()]
        header, years = records[0], [r for r in records[1:6]]
        summary = {r[0]: r[1] for r in records[7:] if len(r) == 2}
        self.assertEqual(shown["title"], "Profit test")
        column = shown["header"].index("Profit")
        self.assertEqual(len(shown["rows"]), 5)
        profit = float(years[1][header.index("profit")])
        self.assertEqual(shown["rows"][1][column]["text"], f"£{profit:,.2f}")
        self.assertTrue(shown["rows"][1][column]["tooltip"].startswith("Profit = "))
        self.assertEqual(shown["summary"][0],
                         ["Net present value", f"£{float(summary['npv']):,.2f}"])
        # Each bar as tall as its signature beside the largest.
        signatures = [float(y[header.index("signature")]) for y in years]
        for bar, signature in zip(shown["bars"], signatures, strict=True):
            self.assertAlmostEqual(bar / max(shown["bars"]), signature / max(signatures), delta=0.01)
        # A later Reset brings the open window up to date.
        type_box(driver, "Edit1", "2000")
        driver.find_element(By.ID, "Resetbtn").click()
        settle(driver)
        self.assertNotEqual(driver.execute_script(
            "return document.querySelector('#profit .profit-table tbody tr:nth-child(2)')"
            f".cells[{column}].textContent"), f"£{profit:,.2f}")

    def test_profit_windows_bars_by_keyboard(self):
        """Ctrl+P, Tab from the table to the chart, Right twice: year 3's bar
        has the focus, framed, named for a screen reader, its tip (the text
        the hover's title shows) up clear of every bar; Escape gives the
        keyboard back."""
        driver = self.browser(size=(1280, 800))
        open_page(driver)
        driver.find_element(By.ID, "Resetbtn").click()
        settle(driver)
        active = "return document.activeElement"
        before = driver.execute_script(active + ".id")
        press_ctrl(driver, "p")
        settle(driver)
        self.assertEqual(driver.execute_script(active + ".className"), "profit-scroller")
        ActionChains(driver).send_keys(Keys.TAB).perform()
        self.assertEqual(driver.execute_script(active + ".id"), "profit-bar-0")
        ActionChains(driver).send_keys(Keys.ARROW_RIGHT).send_keys(Keys.ARROW_RIGHT).perform()
        shown = driver.execute_script(
            "const a = document.activeElement, t = document.getElementById('tip');"
            "const r = t.getBoundingClientRect();"
            "return {id: a.id, name: a.getAttribute('aria-label'), title: a.title,"
            " outline: getComputedStyle(a).outlineStyle, tip: t.hidden ? null : t.textContent,"
            " clear: [...document.querySelectorAll('.profit-bars .bar')].every(b => {"
            "   const q = b.getBoundingClientRect();"
            "   return r.bottom <= q.top || r.top >= q.bottom || r.right <= q.left || r.left >= q.right; })}")
        driver.save_screenshot(os.path.join(OUTPUT, "web-profit-bars.png"))
        self.assertEqual(shown["id"], "profit-bar-2")
        self.assertTrue(shown["name"].startswith("Year 3, £"), shown["name"])
        self.assertTrue(shown["title"].startswith(shown["name"] + ": Signature = "), shown["title"])
        self.assertEqual(shown["tip"], shown["title"])
        self.assertEqual(shown["outline"], "solid")
        self.assertTrue(shown["clear"])
        ActionChains(driver).send_keys(Keys.END).perform()
        self.assertEqual(driver.execute_script(active + ".id"), "profit-bar-4")
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        settle(driver)
        self.assertFalse(driver.execute_script("return document.getElementById('profit').open"))
        self.assertTrue(driver.execute_script("return document.getElementById('tip').hidden"))
        self.assertEqual(driver.execute_script(active + ".id"), before)

    def test_no_accessibility_violations_at_a_desktop_and_a_phone_width(self):
        for size, mobile in [((1280, 800), False), ((390, 844), True)]:
            with self.subTest(size=size):
                driver = self.browser(size=size, mobile=mobile)
                open_page(driver)
                self.assertEqual(accessibility_violations(driver), [], "before a walk")
                driver.find_element(By.ID, "Resetbtn").click()
                for button in STEP_ORDER[:4]:
                    driver.find_element(By.ID, button).click()
                settle(driver)
                self.assertEqual(accessibility_violations(driver), [], "mid-walk")
                press_ctrl(driver, "y")
                settle(driver)
                self.assertTrue(driver.execute_script("return document.getElementById('years').open"))
                self.assertEqual(accessibility_violations(driver), [], "Years so far")
                driver.find_element(By.CSS_SELECTOR, "#years .buttons button").click()
                press_ctrl(driver, "b")
                settle(driver)
                self.assertTrue(driver.execute_script("return document.getElementById('basis').open"))
                self.assertEqual(accessibility_violations(driver), [], "the Basis window")
                driver.find_element(By.CSS_SELECTOR, "#basis .buttons button").click()
                settle(driver)
                type_box(driver, "Edit1", "abc")
                driver.find_element(By.ID, "Resetbtn").click()
                wait_for(lambda: dialog_open(driver))
                self.assertEqual(accessibility_violations(driver), [], "the error dialog")

    def test_laptop_page_fits_its_height_and_years_leave_the_buttons_free(self):
        # A 1280 x 800 laptop's browser leaves the page 657 pixels.
        driver = self.browser(size=(1280, 657))
        open_page(driver)
        driver.find_element(By.ID, "Resetbtn").click()
        for year in range(2):
            for button in STEP_ORDER:
                driver.find_element(By.ID, button).click()
        settle(driver)
        # And again with practice on, its Show me beside the step buttons.
        for practising in [False, True]:
            if practising:
                press_ctrl(driver, "p", shift=True)
            press_ctrl(driver, "y")
            settle(driver)
            if not practising:
                driver.save_screenshot(os.path.join(OUTPUT, "web-laptop.png"))
            measured = driver.execute_script(
                "const d = document.documentElement;"
                "const all = [...document.querySelectorAll('#window .control')]"
                ".map(e => [e.id, e.getBoundingClientRect().bottom]);"
                "const free = [...document.querySelectorAll('#window button')]"
                ".filter(b => b.getClientRects().length).map(b => {"
                " const r = b.getBoundingClientRect();"
                " return [b.id, document.elementFromPoint(r.left + r.width / 2,"
                " r.top + r.height / 2) === b]; });"
                "return {scroll: d.scrollHeight, client: d.clientHeight, all, free,"
                " years: document.getElementById('years').open}")
            self.assertEqual(measured["client"], 657)
            self.assertLessEqual(measured["scroll"], measured["client"], "the page scrolls")
            for name, bottom in measured["all"]:
                self.assertLessEqual(bottom, 657, f"{name} below the page")
            self.assertTrue(measured["years"])
            self.assertEqual("showmebtn" in dict(measured["free"]), practising)
            for name, free in measured["free"]:
                self.assertTrue(free, f"{name} under Years so far")

    def test_forced_colors_keep_every_text_and_frame_visible(self):
        driver = self.browser(size=(1280, 800))
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "forced-colors", "value": "active"}]})
        open_page(driver)
        self.assertTrue(driver.execute_script(
            "return matchMedia('(forced-colors: active)').matches"))
        driver.find_element(By.ID, "Resetbtn").click()
        for button in STEP_ORDER[:4]:
            driver.find_element(By.ID, button).click()
        type_box(driver, "Edit1", "2000")  # a changed box, marked
        settle(driver)
        driver.execute_script(
            "return [...document.querySelectorAll('#diagram .value')]"
            ".find(e => e.textContent.trim())").click()
        press_ctrl(driver, "y")
        settle(driver)
        driver.save_screenshot(os.path.join(OUTPUT, "web-forced-colors.png"))
        found = driver.execute_script(FORCED_COLORS_CHECK)
        self.assertGreaterEqual(len(found["frames"]), 2)
        for name, widths, border, inside, outside in found["frames"]:
            self.assertTrue(all(w >= 1 for w in widths), f"{name}'s border {widths}")
            self.assertNotEqual(border, outside, f"{name}'s border on its surround")
            self.assertNotEqual(border, inside, f"{name}'s border on its face")
        kinds = {kind for _, kind, _, _ in found["texts"]}
        self.assertLessEqual({"value", "caption", "button", "box", "tip", "dialog"}, kinds)
        for name, kind, color, background in found["texts"]:
            self.assertNotEqual(color, background, f"{kind} {name!r} unreadable")
        self.assertNotEqual(found["marked"], found["unmarked"], "a changed box unmarked")

    def test_phone_diagram_and_steps_stay_in_view_texts_readable_tips_clear(self):
        driver = self.browser(size=(390, 844), mobile=True)
        open_page(driver)
        driver.find_element(By.ID, "Resetbtn").click()
        for button in STEP_ORDER:
            driver.find_element(By.ID, button).click()
        settle(driver)
        # Scrolled down to the last box: the diagram and the step bar are
        # still whole in view.
        driver.execute_script("document.getElementById('Edit13') ? document.getElementById("
                              "'Edit13').scrollIntoView() : window.scrollTo(0, 1e6)")
        measured = driver.execute_script(
            "const d = document.documentElement;"
            "const rect = (e) => e.getBoundingClientRect().toJSON();"
            "const texts = [...document.querySelectorAll('#window *, .control')]"
            ".filter(e => [...e.childNodes].some(n => n.nodeType === 3 && n.data.trim()))"
            ".map(e => [e.id || e.textContent, parseFloat(getComputedStyle(e).fontSize)]);"
            "return {scroll: d.scrollWidth, client: d.clientWidth, height: d.clientHeight,"
            " scrolled: scrollY, texts,"
            " rects: [...document.querySelectorAll('#window input, #window button')]"
            ".filter(e => e.getClientRects().length).map(e => [e.id, rect(e)]),"
            " all: [...document.querySelectorAll('#window .control')].map(e => [e.id, rect(e)]),"
            " diagram: rect(document.getElementById('diagram')),"
            " steps: rect(document.getElementById('steps'))}")
        self.assertLessEqual(measured["scroll"], measured["client"], "sideways scrolling")
        self.assertEqual(measured["client"], 390)
        self.assertGreater(measured["scrolled"], 0, "nothing to scroll: the test shows nothing")
        self.assertGreaterEqual(measured["diagram"]["top"], 0)
        self.assertLessEqual(measured["diagram"]["bottom"], measured["steps"]["top"] + 0.5)
        self.assertLessEqual(measured["steps"]["bottom"], measured["height"] / 2)
        for name, size in measured["texts"]:
            self.assertGreaterEqual(size, 12, f"{name}: too small to read")
        for name, r in measured["rects"]:
            self.assertGreaterEqual(r["height"], 40, name)
        for name, r in measured["all"]:
            self.assertGreaterEqual(r["left"], 0, f"{name} cut")
            self.assertLessEqual(r["right"], measured["client"], f"{name} cut")
        # A tap on a figure shows its explanation in view, clear of the figure
        # and of its frame's caption.
        for name, caption in [("unitlabel", "Unit Fund"), ("sterlinglabel", "Sterling Fund"),
                              ("deathlabel", None)]:
            with self.subTest(figure=name):
                figure = driver.find_element(By.ID, name)
                figure.click()
                tip = driver.find_element(By.ID, "tip")
                self.assertTrue(tip.is_displayed())
                self.assertEqual(tip.text, figure.get_attribute("title"))
                placed = driver.execute_script(
                    "const rect = (e) => e.getBoundingClientRect().toJSON();"
                    "const caption = [...document.querySelectorAll('#diagram .control')]"
                    ".find(e => e.textContent === arguments[1]);"
                    "return {tip: rect(document.getElementById('tip')),"
                    " clear: [rect(document.getElementById(arguments[0]))]"
                    ".concat(caption ? [rect(caption)] : [])}", name, caption)
                tip_rect = placed["tip"]
                self.assertGreaterEqual(tip_rect["top"], 0)
                self.assertLessEqual(tip_rect["bottom"], measured["height"])
                self.assertGreaterEqual(tip_rect["left"], 0)
                self.assertLessEqual(tip_rect["right"], 390)
                for r in placed["clear"]:
                    self.assertTrue(tip_rect["bottom"] <= r["top"] or tip_rect["top"] >= r["bottom"]
                                    or tip_rect["right"] <= r["left"] or tip_rect["left"] >= r["right"],
                                    f"the tip covers {r}")
                shot = "web-phone-tip.png"
                driver.save_screenshot(os.path.join(OUTPUT, shot))
        driver.execute_script("window.scrollTo(0, 0)")
        height = driver.execute_script("return document.documentElement.scrollHeight")
        shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
            "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": 390, "height": height, "scale": 1}})
        pathlib.Path(OUTPUT, "web-phone.png").write_bytes(base64.b64decode(shot["data"]))
        # The Basis window: its parts one above the other, within the width,
        # every control large enough for a finger.
        driver.execute_script(
            "document.body.dispatchEvent(new KeyboardEvent('keydown',"
            " {key: 'b', ctrlKey: true, bubbles: true}))")
        settle(driver)
        driver.find_element(By.XPATH, "//button[.='Add a year']").click()
        settle(driver)
        measured = driver.execute_script(
            "const d = document.getElementById('basis');"
            "return {open: d.open, rect: d.getBoundingClientRect().toJSON(),"
            " scroll: d.scrollWidth, client: d.clientWidth,"
            " small: [...d.querySelectorAll('input[type=text], button')]"
            ".filter(e => e.getBoundingClientRect().height < 40).map(e => e.outerHTML)}")
        self.assertTrue(measured["open"])
        self.assertGreaterEqual(measured["rect"]["left"], 0)
        self.assertLessEqual(measured["rect"]["right"], 390)
        self.assertLessEqual(measured["scroll"], measured["client"], "sideways scrolling")
        self.assertEqual(measured["small"], [])
        driver.save_screenshot(os.path.join(OUTPUT, "web-phone-basis.png"))

    def test_practice_year_by_keyboard_as_natively(self):
        # Practice on by its shortcut, then one policy year by the keys
        # alone: each step's answers typed with Enter, a text that is no
        # number, a wrong answer that matches a known mistake, Show me by
        # its access key; every state as the presenter's natively.
        downloads = tempfile.mkdtemp(prefix="unitfund-downloads-")
        try:
            driver = self.browser(downloads=downloads)
            open_page(driver)
            commands = [oracle_settings(driver)]
            actions, states = [], []

            def did(*action):
                actions.extend(action)
                states.append(practice_state(driver))

            press_ctrl(driver, "p", shift=True)
            did(("act", str(ACTIONS["Practice"])))
            self.assertEqual(driver.find_element(By.CSS_SELECTOR, f"#menu [data-action='{ACTIONS['Practice']}']")
                             .get_attribute("aria-checked"), "true")
            driver.execute_script("document.getElementById('Resetbtn').focus()")
            ActionChains(driver).send_keys(Keys.ENTER).perform()
            did(("click", "Resetbtn"))
            sheet = answer_sheet("[exercise]\nyears = 1\n")
            active = lambda: driver.switch_to.active_element
            steps = 0
            while active().get_attribute("id") in STEP_ORDER and steps < 8:
                step = active()
                step_name = step.text
                ActionChains(driver).send_keys(Keys.SPACE).perform()
                did(("click", step.get_attribute("id")))
                steps += 1
                if step_name == "Death benefit":
                    press_alt(driver, "s")
                    did(("click", "showmebtn"))
                    continue
                tried = set()
                while active().get_attribute("id").endswith("_answer"):
                    box = active()
                    label = box.get_attribute("id")[:-len("_answer")]
                    name = box.accessible_name.split(", your answer")[0]
                    right = sheet[("Year 1", step_name, name)]
                    typed = right
                    if (label, step_name) not in tried:
                        tried.add((label, step_name))
                        # The spread forgotten: the allocation taken as the bid value.
                        typed = {"Bid value": "500", "Allocation": "47S"}.get(name, right)
                    ActionChains(driver).send_keys(typed, Keys.ENTER).perform()
                    did(("typeanswer", label, typed), ("enter", label))
                    if typed == "500":
                        driver.save_screenshot(os.path.join(OUTPUT, "web-practice-desktop.png"))
            self.assertEqual(steps, 8)
            press_ctrl(driver, "y")
            press_ctrl(driver, "r", shift=True)
            press_ctrl(driver, "e", shift=True)
            expected = oracle(commands + [c for a in actions for c in
                                          ((a,) if a[0] == "typeanswer" else (a, ("snapshot",)))])
            self.assertEqual(len(expected), len(states))
            for action, state, want in zip([a for a in actions if a[0] != "typeanswer"], states,
                                           expected):
                self.assertEqual(state, practice_comparable(want), f"after {action}")
            # The mistake named, with the right figure's working after it.
            bid = next(s["practice"]["answers"]["bidlabel"] for s in states
                       if s["practice"]["answers"].get("bidlabel", {}).get("mark") == "wrong")
            self.assertTrue(bid["note"].startswith("You used the offer price: the bid value is"),
                            bid["note"])
            self.assertIn("is an invalid float", "".join(
                a["note"] for s in states for a in s["practice"]["answers"].values()))
            last = expected[-1]
            # The score beneath Years so far.
            self.assertIn("right after a retry 1, shown 2", last["practice"]["score"])
            score = driver.find_element(By.CSS_SELECTOR, "#years .score")
            self.assertTrue(score.is_displayed())
            self.assertEqual(score.text, last["practice"]["score"])
            # Save results… and Save as exercise…: downloads, as a save writes them.
            for name, key in [("results.html", "results"), ("exercise.unitfund", "exercise")]:
                saved = pathlib.Path(downloads, name)
                wait_for(lambda: saved.exists() and saved.stat().st_size)
                self.assertEqual(saved.read_text(encoding="utf-8"), last["practice"][key], name)
        finally:
            shutil.rmtree(downloads, ignore_errors=True)

    def test_exercise_link_turns_practice_on(self):
        exercise = ('[assumptions]\nterm = "3"\n\n[exercise]\ntitle = "The first year"\n'
                    'instructions = "Work it out first."\nyears = 1\nshow-me = false\n')
        fragment = link_fragment(exercise.encode())
        driver = self.browser()
        driver.get(page_url() + fragment)
        wait_for(lambda: driver.execute_script("return document.getElementById('message').open"))
        settings = oracle_settings(driver)
        want = oracle([settings, ("link", fragment), ("snapshot",), ("click", "Resetbtn"),
                       ("click", "premiumbtn"), ("snapshot",)])
        self.assertEqual(driver.execute_script(
            "return {title: document.getElementById('message-title').textContent,"
            " text: document.getElementById('message-text').textContent}"),
            want[0]["practice"]["messages"][0])
        # The message is modal: its OK by Enter, then the window as natively.
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        self.assertFalse(driver.execute_script("return document.getElementById('message').open"))
        self.assertEqual(practice_state(driver), practice_comparable(want[0]))
        driver.find_element(By.ID, "Resetbtn").click()
        driver.find_element(By.ID, "premiumbtn").click()
        state = practice_state(driver)
        self.assertEqual(state, practice_comparable(want[1]))
        self.assertTrue(state["practice"]["showMe"]["shown"])
        self.assertFalse(state["practice"]["showMe"]["enabled"])

    def test_figures_to_the_penny_kept_across_a_reload(self):
        driver = self.browser()
        open_page(driver)
        settings = oracle_settings(driver)
        want = oracle([("stored", "on"), settings, ("click", "Resetbtn"), ("click", "premiumbtn"),
                       ("snapshot",)])[0]
        self.assertEqual(want["texts"]["premiumlabel"], "£1,000.00")
        press_ctrl(driver, "f", shift=True)
        settle(driver)
        driver.refresh()
        wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"))
        driver.find_element(By.ID, "Resetbtn").click()
        driver.find_element(By.ID, "premiumbtn").click()
        self.assertEqual(practice_state(driver), practice_comparable(want))
        # A browser that refuses the page any storage: the setting still
        # works while the page is open, and nothing fails.
        refused = self.browser()
        refused.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "Object.defineProperty(window, 'localStorage', {get() {"
            " throw new DOMException('The page may not keep data.', 'SecurityError'); }});")})
        open_page(refused)
        want = oracle([settings, ("act", str(ACTIONS["PennyFigures"])), ("click", "Resetbtn"),
                       ("click", "premiumbtn"), ("snapshot",)])[0]
        press_ctrl(refused, "f", shift=True)
        refused.find_element(By.ID, "Resetbtn").click()
        refused.find_element(By.ID, "premiumbtn").click()
        self.assertEqual(practice_state(refused), practice_comparable(want))

    def test_phone_practice_answer_boxes_large_and_within_the_width(self):
        driver = self.browser(size=(390, 844), mobile=True)
        open_page(driver)
        driver.execute_script(
            "document.body.dispatchEvent(new KeyboardEvent('keydown',"
            " {key: 'P', ctrlKey: true, shiftKey: true, bubbles: true}))")
        for button in ["Resetbtn", "premiumbtn"]:
            driver.find_element(By.ID, button).click()
        settle(driver)
        driver.switch_to.active_element.send_keys("1000", Keys.ENTER)
        driver.find_element(By.ID, "Label25_answer").send_keys("£2,000", Keys.ENTER)
        settle(driver)
        measured = driver.execute_script(
            "const d = document.documentElement;"
            "return {scroll: d.scrollWidth, client: d.clientWidth,"
            " parts: [...document.querySelectorAll('#window .practice')]"
            ".filter(e => e.getClientRects().length && e.textContent + e.value !== '')"
            ".map(e => [e.id, e.getBoundingClientRect().toJSON()]),"
            " steps: document.getElementById('steps').getBoundingClientRect().top}")
        self.assertLessEqual(measured["scroll"], measured["client"], "sideways scrolling")
        self.assertTrue(measured["parts"])
        for name, r in measured["parts"]:
            self.assertGreaterEqual(r["left"], 0, f"{name} cut")
            self.assertLessEqual(r["right"], measured["client"], f"{name} cut")
            # The diagram's answer boxes and marks clear of the step bar under it.
            if name != "showmebtn":
                self.assertLessEqual(r["bottom"], measured["steps"] + 0.5, f"{name} under the steps")
            if name.endswith("_answer") or name == "showmebtn":
                self.assertGreaterEqual(r["height"], 40, name)
        # Each open answer box stands at its figure's place in the diagram,
        # and a right answer's mark, short as it is, covers no other text
        # of the diagram (the box's or the figure's own aside).
        placed = driver.execute_script(PRACTICE_PLACES)
        self.assertTrue(placed["boxes"])
        for name, top, expected in placed["boxes"]:
            self.assertAlmostEqual(top, expected, delta=1, msg=f"{name} away from its figure")
        self.assertIn("premiumlabel_mark", [name for name, _ in placed["covered"]] + placed["right"])
        self.assertEqual(placed["covered"], [], "a mark over another text")
        height = driver.execute_script("return document.documentElement.scrollHeight")
        shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
            "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": 390, "height": height, "scale": 1}})
        pathlib.Path(OUTPUT, "web-practice-phone.png").write_bytes(base64.b64decode(shot["data"]))


# Where practice's answer boxes and marks stand on a phone: each open box's
# top and its figure's in the layout table, scaled as the diagram is; the
# right answers' marks, and each of them with a text of the diagram it
# covers.
PRACTICE_PLACES = r"""
const diagram = document.getElementById('diagram');
const layout = JSON.parse(document.getElementById('layout').textContent);
const g = Number(getComputedStyle(document.documentElement).getPropertyValue('--g'));
const dy = Number(getComputedStyle(document.getElementById('window')).getPropertyValue('--dy'));
const top = diagram.getBoundingClientRect().top;
const shown = (e) => e.getClientRects().length > 0;
const boxes = [...diagram.querySelectorAll('.practice.answer')].filter(shown).map((box) => {
  const figure = layout.controls.find((c) => c.name === box.id.replace(/_answer$/, ''));
  return [box.id, box.getBoundingClientRect().top, top + (figure.top - dy) * g];
});
const texts = [...diagram.children].filter((e) => shown(e) && !e.classList.contains('frame') &&
  (e.matches('input') || e.textContent.trim()));
const right = [...diagram.querySelectorAll('.practice.mark.right')].filter(shown);
const over = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const covered = [];
for (const mark of right) {
  const label = mark.id.replace(/_mark$/, '');
  for (const text of texts)
    if (![mark.id, label, `${label}_answer`].includes(text.id) &&
        over(mark.getBoundingClientRect(), text.getBoundingClientRect()))
      covered.push([mark.id, text.id]);
}
return {boxes, right: right.map((m) => m.id), covered};
"""


def random_text(rng, default, decimal):
    """A box's text: a number near its default, often odd, sometimes no number."""
    roll = rng.random()
    if roll < 0.15:
        return rng.choice(["abc", "", " ", "1e999", "-", "1,5", "1.5", "0x10", "nan", "2e308",
                           "--1", "1e-400", "1" + decimal + "5" + decimal + "5", "£5",
                           "1\u00a0000", "\u00bd"])
    value = float(default.replace(",", ".")) if default.replace(",", ".").replace(".", "", 1) \
        .isdigit() else 1.0
    value = value * rng.choice([0, 0.5, 0.9, 1, 1.1, 2, 10, -1, 1000])
    text = repr(round(value, rng.choice([0, 2, 4])))
    if text.endswith(".0"):
        text = text[:-2]
    return text.replace(".", decimal)


if __name__ == "__main__":
    unittest.main(verbosity=2)

"""The window through AT-SPI, as a screen reader reads it: every figure named
by its meaning and value with its explanation as its description, each box
by its caption, and after a step one announcement of the figures it changed.
Run by screen_reader.sh, on a display and a session bus of its own."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def spin(seconds):
    """Lets the bus deliver what it has for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def spin_until(done, seconds=15):
    """Lets the bus deliver until `done()` holds, or for `seconds` at most: a
    busy machine delivers late, never sooner."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while not done() and time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def find_application(name, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def by_role(window, role):
    return [n for n in descendants(window) if n.getRole() == role]


def named(window, role, name):
    return next((n for n in by_role(window, role) if n.name == name), None)


def figure(window, meaning):
    """The figure whose name begins with its meaning: "Unit fund, £0"."""
    for label in by_role(window, pyatspi.ROLE_LABEL):
        if label.name == meaning or label.name.startswith(meaning + ", "):
            return label
    return None


def press(window, caption):
    button = named(window, pyatspi.ROLE_PUSH_BUTTON, caption)
    check(button is not None, f"a button {caption!r}")
    action = button.queryAction()
    action.doAction(0)


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
           LC_ALL="en_GB.UTF-8", LANG="en_GB.UTF-8")
program = subprocess.Popen([PROGRAM], env=env)
try:
    app = find_application(os.path.basename(PROGRAM))
    check(app is not None, "the program on the accessibility bus")
    if app is None:
        sys.exit(1)
    window = app[0]
    check(window.name == "Unit Fund Evolution", f"the window's name, not {window.name!r}")

    # Each box by its caption, each figure by its meaning and value.
    for caption in ("Premiums", "Term", "age"):
        check(named(window, pyatspi.ROLE_TEXT, caption) is not None, f"a box named {caption!r}")
    unit = figure(window, "Unit fund")
    check(unit is not None and unit.name == "Unit fund, £0", "the unit fund at start")
    check(unit is not None and unit.description == "Unit fund: none yet; Reset starts a policy",
          "the unit fund's explanation as its description")

    heard = []

    def on_name(event):
        if event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            heard.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    spin(0.5)
    for count, caption in enumerate(("Reset", "Pay Premium", "Allocate units", "Buy units"), 1):
        press(window, caption)
        spin_until(lambda: len(heard) >= count)
    spin(0.5)  # a second announcement of the last step would come now

    check(heard == ["Premiums paid, £0; Year, 0",
                    "Premium, £1000; Premiums paid, £1,000; Year, 1",
                    "Allocation, £500; Non-allocation, £500",
                    "Bid value, £475; Bid/offer spread, £25"],
          f"one announcement a step, of what it changed: {heard!r}")
    bid = figure(window, "Bid value")
    check(bid is not None and bid.name == "Bid value, £475", "the bid value after Buy units")
    check(bid is not None and
          bid.description == "Bid value = (1 − bid/offer spread 0.05) × allocation £500 = £475",
          "the bid value's explanation")
    # The focus mark and the announcement have nothing to see and no focus.
    notes = by_role(window, pyatspi.ROLE_NOTIFICATION)
    check(len(notes) == 1, f"one notification, not {len(notes)}")
finally:
    program.terminate()
    program.wait(10)

sys.exit(1 if failures else 0)

"""The window through AT-SPI, as a screen reader reads it: every figure named
by its meaning and value with its explanation as its description, each box
by its caption, and after a step one announcement of the figures it changed;
the error dialog, Years so far, the Basis and the Profit test windows each a
dialog or a frame with its name, every control in them named, each opened
clear of the step buttons, and Years so far's cells read by keys alone. A press over
AT-SPI waits while the modal dialog it opens is up, so the dialogs are opened
by keys and clicks through the X server (xdotool) and read while open.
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


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, capture_output=True)


def is_window(node, role, name):
    """Whether the node is that window; one that leaves the bus while it is
    asked (a dialog closing) is not."""
    try:
        return node is not None and node.getRole() == role and node.name == name
    except GLib.GError:
        return False


def window_named(app, role, name, seconds=15):
    """The application's top-level object of that role and name, once it is
    on the bus."""
    end = time.monotonic() + seconds
    while True:
        for node in app:
            if is_window(node, role, name):
                return node
        if time.monotonic() >= end:
            return None
        time.sleep(0.1)


def unnamed_controls(window):
    """Every control a user works or reads in the window that has no name."""
    roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT,
             pyatspi.ROLE_TABLE, pyatspi.ROLE_CHECK_BOX)
    return [n.getRoleName() for n in descendants(window)
            if n.getRole() in roles and not n.name]


def overlap(a, b):
    return (a.x < b.x + b.width and b.x < a.x + a.width
            and a.y < b.y + b.height and b.y < a.y + a.height)


def current_cell(table):
    """The table's cell that has the focus."""
    return next((n for n in by_role(table, pyatspi.ROLE_TABLE_CELL)
                 if n.getState().contains(pyatspi.STATE_FOCUSED)), None)


def column_header(table, cell):
    """The header of the cell's column, as a screen reader asks for it."""
    grid = table.queryTable()
    header = grid.getColumnHeader(grid.getColumnAtIndex(cell.getIndexInParent()))
    return header.name if header is not None else None


def press(window, caption):
    button = named(window, pyatspi.ROLE_PUSH_BUTTON, caption)
    check(button is not None, f"a button {caption!r}")
    action = button.queryAction()
    action.doAction(0)


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
           LC_ALL="en_GB.UTF-8", LANG="en_GB.UTF-8")


def start_program():
    """The program started and on the accessibility bus; started again if it
    ended before it got there (a virtual display on a busy machine can turn
    its first connection away)."""
    for attempt in range(3):
        started = subprocess.Popen([PROGRAM], env=env)
        end = time.monotonic() + 20
        while time.monotonic() < end and started.poll() is None:
            found = find_application(os.path.basename(PROGRAM), 0.5)
            if found is not None:
                return started, found
        if started.poll() is None:
            return started, None
        print(f"the program ended before it reached the bus (status {started.returncode}); "
              "starting it again", file=sys.stderr)
        time.sleep(0.5 * (attempt + 1))
    return started, None


program, app = start_program()
try:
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
    spin(1.5)  # the registry tells the program of the listener: a busy machine takes its time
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

    # The window is a frame; the keys below go to it through the X server.
    check(window.getRole() == pyatspi.ROLE_FRAME, f"the window a frame, not {window.getRoleName()}")
    check(unnamed_controls(window) == [], f"unnamed controls: {unnamed_controls(window)}")
    shown = subprocess.run(["xdotool", "search", "--pid", str(program.pid), "--name",
                            "^Unit Fund Evolution$"], capture_output=True, text=True).stdout
    shown = shown.split()[-1]
    xdotool("windowfocus", "--sync", shown)

    # The error dialog, opened by a click on Reset after a text that is no
    # number, read while it is up: an alert named by its title, its message
    # and its buttons named.
    box = named(window, pyatspi.ROLE_TEXT, "Premiums")
    box.queryEditableText().setTextContents("1O00")
    reset = named(window, pyatspi.ROLE_PUSH_BUTTON, "Reset").queryComponent()
    place = reset.getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(place.x + place.width // 2), str(place.y + place.height // 2),
            "click", "1")
    dialog = window_named(app, pyatspi.ROLE_ALERT, "unitfund")
    check(dialog is not None, "the error dialog, an alert named by its title")
    if dialog is not None:
        message = [n.name for n in by_role(dialog, pyatspi.ROLE_LABEL)]
        check(any(m.startswith('"\u20681O00\u2069" is an invalid float.') for m in message),
              f"the dialog's message: {message!r}")
        buttons = [n.name for n in by_role(dialog, pyatspi.ROLE_PUSH_BUTTON)]
        check(buttons == ["OK", "Abort"], f"the dialog's buttons: {buttons!r}")
        icons = [n.name for n in by_role(dialog, pyatspi.ROLE_IMAGE)]
        check(icons == ["Error"], f"the dialog's icon named: {icons!r}")
        named(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK").queryAction().doAction(0)
        spin_until(lambda: window_named(app, pyatspi.ROLE_ALERT, "unitfund", 0) is None)
    box.queryEditableText().setTextContents("1000")

    # The second windows, each by its shortcut: a frame named by its title,
    # what it holds named.
    for keys, title, parts in (
            ("ctrl+y", "Years so far", [(pyatspi.ROLE_TABLE, "Years so far"),
                                        (pyatspi.ROLE_TABLE_COLUMN_HEADER, "Bid value"),
                                        (pyatspi.ROLE_TABLE_CELL, "£475")]),
            ("ctrl+b", "Basis", [(pyatspi.ROLE_TABLE, "Year by year"),
                                 (pyatspi.ROLE_PUSH_BUTTON, "Add a year"),
                                 (pyatspi.ROLE_TEXT, "Penalty"),
                                 (pyatspi.ROLE_RADIO_BUTTON, "0.01 at every age")]),
            ("ctrl+p", "Profit test", [(pyatspi.ROLE_TABLE, "Profit test, year by year"),
                                       (pyatspi.ROLE_TABLE, "Summary"),
                                       (pyatspi.ROLE_TABLE_CELL, "Net present value")])):
        xdotool("windowfocus", "--sync", shown)
        xdotool("key", keys)
        second = window_named(app, pyatspi.ROLE_FRAME, title)
        check(second is not None, f"{keys} opens a frame named {title!r}: "
              f"{[(n.getRoleName(), n.name) for n in app]}")
        if second is None:
            continue
        for role, name in parts:
            check(named(second, role, name) is not None, f"{title}: a {role} named {name!r}")
        check(unnamed_controls(second) == [],
              f"{title}: unnamed controls {unnamed_controls(second)}")
        # Placed clear of the step buttons, inside the screen, with no window
        # manager to place it.
        place = second.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        covered = [b.name for b in by_role(window, pyatspi.ROLE_PUSH_BUTTON)
                   if overlap(place, b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))]
        check(covered == [], f"{title} covers {covered!r}")
        check(place.x >= 0 and place.y >= 0 and place.x + place.width <= 1366
              and place.y + place.height <= 768, f"{title} off the screen: {place}")
        if title == "Years so far":
            # By keys alone: the table has them; four to the right is year
            # 1's bid value, heard by its header and its text.
            for _ in range(4):
                xdotool("key", "Right")
            table = named(second, pyatspi.ROLE_TABLE, title)
            spin_until(lambda: current_cell(table) is not None
                       and current_cell(table).name == "£475")
            cell = current_cell(table)
            check(cell is not None and cell.name == "£475"
                  and column_header(table, cell) == "Bid value",
                  "the current cell read by its header and text: "
                  f"{(cell.name, column_header(table, cell)) if cell else None!r}")
    profit = window_named(app, pyatspi.ROLE_FRAME, "Profit test")
    bars = [n for n in descendants(profit) if n.name == "Profit signature, year by year"
            and n.getRole() != pyatspi.ROLE_LABEL] if profit else []
    check(len(bars) == 1 and bars[0].description.startswith("Year 1, £"),
          "the signature's bars named, their figures as the description")
finally:
    program.terminate()
    program.wait(10)

sys.exit(1 if failures else 0)

#!/usr/bin/python3
"""The table tool's workbook, recalculated by LibreOffice.

Writes workbooks with unitfund-table --xlsx, checks that every figure in them
is a formula with the program's own value as its result, has LibreOffice
(headless, in a profile of its own that recalculates every formula on load)
recalculate them and write them back, and compares what it worked out with
what the tool prints as CSV for the same texts. Some workbooks are changed
first, as a student would change them: an assumption cell, the reserves
switch, a rate of the mortality table. Texts that are no number leave no
workbook at all.

Usage: workbook_in_libreoffice.py UNITFUND_TABLE SOFFICE WORK_DIR
Only the standard library: a workbook is a zip of XML files.
"""

import csv
import io
import math
import os
import re
import shutil
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
RELS_NS = "{http://schemas.openxmlformats.org/package/2006/relationships}"

# LibreOffice writes its results back with 15 significant digits.
RECALCULATED_TOLERANCE = 1e-12
# libxlsxwriter writes a formula's stored result with 16.
STORED_TOLERANCE = 1e-15
# LibreOffice takes a difference whose operands agree to 2^-48 of their size
# as exactly 0; below this the figures are compared absolutely.
NEAR_ZERO = 1e-9
IRR_TOLERANCE = 1e-9

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


# ---- Reading a workbook -------------------------------------------------------------


class Workbook:
    """The cells of every sheet, by sheet name and A1 reference: (type, value,
    formula or None), with shared strings resolved; and the defined names."""

    def __init__(self, path):
        self.path = path
        with zipfile.ZipFile(path) as zf:
            self.files = {name: zf.read(name) for name in zf.namelist()}
        strings = []
        if "xl/sharedStrings.xml" in self.files:
            root = ET.fromstring(self.files["xl/sharedStrings.xml"])
            for si in root.findall("m:si", NS):
                strings.append(Workbook._unescaped(
                    "".join(t.text or "" for t in si.iter("{%s}t" % NS["m"]))))
        book = ET.fromstring(self.files["xl/workbook.xml"])
        rels = ET.fromstring(self.files["xl/_rels/workbook.xml.rels"])
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(RELS_NS + "Relationship")}
        self.sheet_files = {}
        self.sheets = {}
        for sheet in book.find("m:sheets", NS):
            target = targets[sheet.get(REL)].lstrip("/")
            if not target.startswith("xl/"):
                target = "xl/" + target
            self.sheet_files[sheet.get("name")] = target
            self.sheets[sheet.get("name")] = self._cells(self.files[target], strings)
        self.names = {}
        names = book.find("m:definedNames", NS)
        for name in names if names is not None else []:
            self.names[name.get("name")] = name.text

    @staticmethod
    def _unescaped(text):
        """A string as the spreadsheet holds it: OOXML writes a control
        character as _xHHHH_."""
        return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)

    @staticmethod
    def _cells(xml, strings):
        cells = {}
        for c in ET.fromstring(xml).iter("{%s}c" % NS["m"]):
            kind = c.get("t", "n")
            f = c.find("m:f", NS)
            v = c.find("m:v", NS)
            text = v.text if v is not None else None
            if kind == "s":
                value = strings[int(text)]
            elif kind == "inlineStr":
                value = "".join(t.text or "" for t in c.iter("{%s}t" % NS["m"]))
            elif kind in ("str", "e"):
                value = text or ""
            elif kind == "b":
                value = text == "1"
            else:
                value = float(text) if text is not None else None
            cells[c.get("r")] = (kind, value, f.text if f is not None else None)
        return cells

    def table(self, sheet, width):
        """The header row (row 1) and the rows under it, columns A on, as long
        as column A holds something."""
        cells = self.sheets[sheet]
        heads = [cells.get(col(c) + "1", (None, None, None))[1] for c in range(width)]
        rows = []
        r = 2
        while col(0) + str(r) in cells:
            rows.append([cells.get(col(c) + str(r)) for c in range(width)])
            r += 1
        return heads, rows


def col(index):
    letters = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def named_cell(book, name):
    """(sheet, reference) of a name that stands for one cell."""
    sheet, ref = book.names[name].split("!")
    return sheet.strip("'"), ref.replace("$", "")


# ---- Running the tool and LibreOffice ------------------------------------------------


def run_tool(tool, args, env=None):
    return subprocess.run([tool] + args, capture_output=True, env=env, timeout=60)


def csv_tables(text):
    """The walk's CSV, or the profit test's rows and summary, as dicts."""
    parts = text.replace("\r\n", "\n").strip("\n").split("\n\n")
    rows = list(csv.DictReader(io.StringIO(parts[0])))
    summary = {}
    if len(parts) > 1:
        for record in list(csv.reader(io.StringIO(parts[1])))[1:]:
            summary[record[0]] = record[1]
    return rows, summary


def recalculate(soffice, profile, sources, out_dir):
    """Has LibreOffice open every workbook (recalculating every formula, as the
    profile says) and save it again as .xlsx in out_dir, all in one run."""
    os.makedirs(out_dir, exist_ok=True)
    command = [soffice, "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
               "--convert-to", "xlsx", "--outdir", out_dir] + sources
    done = subprocess.run(command, capture_output=True, timeout=240)
    if done.returncode != 0:
        fail("LibreOffice exited with %d: %s" % (done.returncode, done.stderr.decode()))


def make_profile(profile):
    """A LibreOffice profile whose one setting is to recalculate every formula
    of an OOXML workbook on load (LibreOffice would take the stored results)."""
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(os.path.join(profile, "user"))
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
                'xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
                '<item oor:path="/org.openoffice.Office.Calc/Formula/Load">'
                '<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>\n'
                '</oor:items>\n')


# ---- Changing a workbook as a student would --------------------------------------------


def with_cells_changed(source, target, changes):
    """A copy of the workbook with the given cells' values replaced:
    changes = {(sheet, ref): number or bool}. The cells must exist."""
    book = Workbook(source)
    by_file = {}
    for (sheet, ref), value in changes.items():
        by_file.setdefault(book.sheet_files[sheet], []).append((ref, value))
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            for ref, value in by_file.get(item.filename, []):
                text = data.decode()
                pattern = re.compile(r'<c r="%s"([^>]*)><v>[^<]*</v></c>' % ref)
                if not pattern.search(text):
                    raise RuntimeError("no cell %s in %s" % (ref, item.filename))
                if isinstance(value, bool):
                    new = '<c r="%s" t="b"><v>%d</v></c>' % (ref, int(value))
                else:
                    attributes = re.sub(r' t="[^"]*"', "", pattern.search(text).group(1))
                    new = '<c r="%s"%s><v>%s</v></c>' % (ref, attributes, repr(float(value)))
                data = pattern.sub(new, text, count=1).encode()
            zout.writestr(item, data)


# ---- The checks ----------------------------------------------------------------------


def close(ours, theirs, tolerance):
    if ours == theirs:
        return True
    if max(abs(ours), abs(theirs)) < NEAR_ZERO:
        return abs(ours - theirs) < NEAR_ZERO * tolerance * 1e3
    return abs(ours - theirs) <= tolerance * max(abs(ours), abs(theirs))


WALK_SHEET = "Walk"
PROFIT_SHEET = "Profit test"
ASSUMPTIONS_SHEET = "Assumptions"


def profit_width(book):
    """The Profit test sheet's table: the year, the profit columns (the
    surrender profit among them with withdrawals) and the two running totals,
    an empty column before the summary's "name"."""
    cells = book.sheets[PROFIT_SHEET]
    c = 0
    while cells.get(col(c) + "1", (None, None, None))[1] != "name":
        c += 1
    return c - 1


def summary_columns(book):
    """The summary's name and value columns, as letters."""
    width = profit_width(book)
    return col(width + 1), col(width + 2)


def check_formulas(name, book):
    """Every figure of the walk, the profit test and its summary is a formula."""
    for sheet, width in ((WALK_SHEET, 17), (PROFIT_SHEET, profit_width(book))):
        heads, rows = book.table(sheet, width)
        for r, row in enumerate(rows):
            for c, cell in enumerate(row):
                if cell is None or cell[2] is None:
                    fail("%s: %s!%s%d (%s) is no formula" % (name, sheet, col(c), r + 2, heads[c]))
    cells = book.sheets[PROFIT_SHEET]
    _, values = summary_columns(book)
    for r in range(2, 8):
        ref = "%s%d" % (values, r)
        if ref not in cells or cells[ref][2] is None:
            fail("%s: the summary's %s is no formula" % (name, ref))


def check_assumption_cells(name, book, texts):
    """Each named value is a number (ZEROISE a truth value) and each typed
    text a string that is no formula."""
    for field in ("PREMIUMS", "ALLOCATION1", "ALLOCATION2", "BO_SPREAD", "AMC", "UNIT_I",
                  "STERLING_I", "INITIAL_E", "RENEWAL_E", "INCREASE_E", "TERM", "SA", "AGE",
                  "RISK_DISCOUNT"):
        sheet, ref = named_cell(book, field)
        kind, value, formula = book.sheets[sheet].get(ref, (None, None, None))
        if kind != "n" or formula is not None or not isinstance(value, float):
            fail("%s: %s (%s) is not a number: %r" % (name, field, ref, (kind, value, formula)))
        text_ref = "C" + ref[1:]
        kind, value, formula = book.sheets[sheet].get(text_ref, (None, None, None))
        if kind != "s" or formula is not None:
            fail("%s: the text beside %s is not a string: %r" % (name, field, (kind, formula)))
        elif field in texts and value != texts[field]:
            fail("%s: the text beside %s is %r, not %r" % (name, field, value[:80],
                                                            texts[field][:80]))
    sheet, ref = named_cell(book, "ZEROISE")
    if book.sheets[sheet][ref][0] != "b":
        fail("%s: ZEROISE is not TRUE or FALSE" % name)


def compare_sheet(name, book, sheet, width, expected_rows, tolerance, what):
    """The sheet's first columns are the tool's CSV columns, in their order,
    headed by their titles for people."""
    heads, rows = book.table(sheet, width)
    if len(rows) != len(expected_rows):
        fail("%s: %s has %d rows, the tool %d" % (name, sheet, len(rows), len(expected_rows)))
        return
    names = list(expected_rows[0].keys()) if expected_rows else []
    if len(names) > len(heads):
        fail("%s: %s has %d columns, the tool %d" % (name, sheet, len(heads), len(names)))
        return
    for r, (row, expected) in enumerate(zip(rows, expected_rows)):
        for c, column in enumerate(names):
            kind, value, _ = row[c]
            ours = float(expected[column])
            if kind != "n" or value is None or not close(ours, value, tolerance):
                fail("%s: %s %s year %d: %s (%s) %r, the tool %r" %
                     (name, what, sheet, r + 1, heads[c], column, value, ours))


def compare_summary(name, book, summary, tolerance, what):
    cells = book.sheets[PROFIT_SHEET]
    names, values = summary_columns(book)
    for r in range(2, 7):
        figure = cells["%s%d" % (names, r)][1]
        kind, value, _ = cells["%s%d" % (values, r)]
        ours = summary[figure]
        if ours == "":
            if kind != "str" or value != "none":
                fail("%s: %s %s is %r, the tool has none" % (name, what, figure, value))
            continue
        limit = IRR_TOLERANCE if figure == "irr" and what == "recalculated" else tolerance
        if kind != "n" or not close(float(ours), value, limit):
            fail("%s: %s %s is %r, the tool %s" % (name, what, figure, value, ours))


def named_range_cell(book, name, index):
    """(sheet, reference) of the index-th cell, from 0, of a name that stands
    for a column of cells."""
    sheet, ref = book.names[name].split("!")
    first = ref.replace("$", "").split(":")[0]
    letters = first.rstrip("0123456789")
    return sheet.strip("'"), "%s%d" % (letters, int(first[len(letters):]) + index)


def walk_arguments(args):
    """The arguments without those of the profit test alone."""
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg == "--risk-discount":
            skip = True
        elif arg != "--zeroise":
            kept.append(arg)
    return kept


def check_against_tool(name, book, tool, args, env, tolerance, what):
    walk = run_tool(tool, ["--csv"] + walk_arguments(args), env)
    profit = run_tool(tool, ["--profit", "--csv"] + args, env)
    if walk.returncode != 0 or profit.returncode != 0:
        fail("%s: the tool failed for %r: %s" % (name, args, (walk.stderr + profit.stderr)[:300]))
        return
    walk_rows, _ = csv_tables(walk.stdout.decode())
    profit_rows, summary = csv_tables(profit.stdout.decode())
    compare_sheet(name, book, WALK_SHEET, 17, walk_rows, tolerance, what)
    compare_sheet(name, book, PROFIT_SHEET, profit_width(book), profit_rows, tolerance, what)
    compare_summary(name, book, summary, tolerance, what)


CRAIG = """[assumptions]
premiums = "1000"
bo-spread = "0.05"
amc = "0.0075"
unit-i = "0.05"
sterling-i = "0.05"
term = "4"
sa = "3000"
age = "40"
[basis]
allocations = ["0.75", "1.05"]
expenses = ["150", "75", "25"]
[mortality]
all-ages = "0.01"
"""

WITHDRAWALS = """[assumptions]
term = "6"
age = "60"
sa = "4000"
[basis]
withdrawals = ["0.05", "0.1"]
surrender-charge = "0.1"
death-benefit = "sum-plus-fund"
[mortality]
standard = "ultimate"
62 = "0.05"
"""

# Signatures whose IRR lies far below 0: from the spreadsheet's usual guess
# of 10 % its iteration found another root below -100 % for the first, and
# none for the second.
IRR_FAR_BELOW_0 = """[assumptions]
term = "3"
age = "60.7"
[mortality]
table = "age,q\\n60,0.02\\n61,0.03\\n62,0.05"
"""

IRR_NEAR_MINUS_30 = """[assumptions]
term = "6"
allocation1 = "1.2"
initial-e = "900"
"""

PENALTY = """[assumptions]
term = "5"
renewal-e = "80"
[basis]
withdrawals = ["0.1", "0.1", "0.1", "0.1"]
surrender-penalty = "40"
"""


def main():
    tool, soffice, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    written = os.path.join(work, "written")
    changed = os.path.join(work, "changed")
    recalculated = os.path.join(work, "recalculated")
    os.makedirs(written)
    os.makedirs(changed)
    env_c = dict(os.environ, LC_ALL="C.UTF-8")
    env_de = dict(os.environ, LC_ALL="de_DE.UTF-8")

    # The longest text one argument can carry on Linux is 128 KiB; the
    # library's own tests give a text of a megabyte.
    long_text = "1000" + " " * 120000
    odd = {
        "PREMIUMS": long_text,
        "TERM": "&7",            # octal: 7 years
        "AGE": "\t 45.5 \x01\n",  # blanks and control characters trimmed
        "SA": "5e3",
    }
    # name: (arguments, environment, the texts the typed column must hold)
    workbooks = {
        "default": ([], env_c, {"PREMIUMS": "1000", "TERM": "5", "RISK_DISCOUNT": "0.1"}),
        "forty_years": (["--term", "40"], env_c, {}),
        "zeroised": (["--renewal-e", "60", "--term", "6", "--zeroise"], env_c, {}),
        "not_zeroised": (["--renewal-e", "60", "--term", "6"], env_c, {}),
        "with_irr": (["--initial-e", "1200", "--term", "10", "--risk-discount", "0.08"], env_c, {}),
        "decimal_comma": (["--term", "12"], env_de, {"ALLOCATION1": "0,5"}),
        "odd_texts": (["--premiums", odd["PREMIUMS"], "--term", odd["TERM"], "--age", odd["AGE"],
                       "--sa", odd["SA"]], env_c,
                      {"TERM": "&7", "AGE": odd["AGE"], "SA": "5e3"}),
    }

    # Policies from files, beyond the boxes: each file, and the file that
    # gives the same policy as a changed cell of its workbook.
    policies = {
        # Allocation rates and expenses by year, a textbook's endowment.
        "craig": CRAIG,
        "craig_expenses_changed": CRAIG.replace('["150", "75", "25"]', '["150", "100", "25"]'),
        # Withdrawals with a charge on the value, the standard table with one
        # age over it, and the sum assured paid besides the fund.
        "withdrawals": WITHDRAWALS,
        "withdrawals_changed": WITHDRAWALS.replace('["0.05", "0.1"]', '["0.2", "0.1"]'),
        # Withdrawals with a penalty, and losses that reserves remove.
        "penalty": PENALTY,
        "irr_far_below_0": IRR_FAR_BELOW_0,
        "irr_near_minus_30": IRR_NEAR_MINUS_30,
    }
    policy_files = {}
    for name, text in policies.items():
        policy_files[name] = os.path.join(work, name + ".unitfund")
        with open(policy_files[name], "w") as f:
            f.write(text)
    for name in ("craig", "withdrawals", "penalty"):
        workbooks["policy_" + name] = (["--policy", policy_files[name]] +
                                       (["--zeroise"] if name != "withdrawals" else []),
                                       env_c, {})
    for name in ("irr_far_below_0", "irr_near_minus_30"):
        workbooks[name] = (["--policy", policy_files[name]], env_c, {})
    # A year-1 cash flow of 400 + 108 - 508, 0 in decimal and -5.68e-14 in
    # binary64: the spreadsheet takes the difference as 0, and the program's
    # IRR and payback year must agree with it. Its rows differ by that residue,
    # so only its summary is compared once recalculated.
    residue_args = ["--allocation1", "0.6", "--bo-spread", "0.18", "--initial-e", "508",
                    "--sterling-i", "0", "--amc", "0", "--sa", "0"]
    workbooks["residue"] = (residue_args, env_c, {})
    summary_only = {"residue"}

    for name, (args, env, _) in workbooks.items():
        path = os.path.join(written, name + ".xlsx")
        done = run_tool(tool, args + ["--xlsx", path], env)
        if done.returncode != 0 or done.stdout or done.stderr:
            fail("%s: --xlsx exited with %d: %r" % (name, done.returncode, done.stderr[:200]))
    # Standard output gives the same workbook as a file.
    to_stdout = run_tool(tool, ["--xlsx", "-"], env_c)
    if to_stdout.returncode != 0 or Workbook_bytes_differ(to_stdout.stdout,
                                                          os.path.join(written, "default.xlsx")):
        fail("--xlsx - does not give the workbook that --xlsx FILE writes")

    # Written: formulas everywhere, the assumptions as numbers and texts, and
    # the program's own values stored as the results.
    for name, (args, env, texts) in workbooks.items():
        book = Workbook(os.path.join(written, name + ".xlsx"))
        check_formulas(name, book)
        check_assumption_cells(name, book, texts)
        check_against_tool(name, book, tool, args, env, STORED_TOLERANCE, "stored")
    odd_book = Workbook(os.path.join(written, "odd_texts.xlsx"))
    sheet, ref = named_cell(odd_book, "PREMIUMS")
    shown = odd_book.sheets[sheet]["C" + ref[1:]][1]
    if not shown.startswith("1000   ") or not shown.endswith("(%d bytes in all)" % len(long_text)):
        fail("odd_texts: the megabyte text shows as %r...%r" % (shown[:20], shown[-40:]))

    # Changed as a student would change them: each with the texts the tool
    # is then given.
    base = os.path.join(written, "default.xlsx")
    book = Workbook(base)
    cell = lambda field: named_cell(book, field)
    changes = {
        "premium": ({cell("PREMIUMS"): 1500}, ["--premiums", "1500"], base),
        "age": ({cell("AGE"): 45.5}, ["--age", "45.5"], base),
        "allocations": ({cell("ALLOCATION1"): 0.6, cell("ALLOCATION2"): 1.02},
                        ["--allocation1", "0.6", "--allocation2", "1.02"], base),
        "zeroise_on": ({cell("ZEROISE"): True},
                       ["--renewal-e", "60", "--term", "6", "--zeroise"],
                       os.path.join(written, "not_zeroised.xlsx")),
        "zeroise_off": ({cell("ZEROISE"): False}, ["--renewal-e", "60", "--term", "6"],
                        os.path.join(written, "zeroised.xlsx")),
        "everything": ({cell("PREMIUMS"): 800, cell("AGE"): 30, cell("ALLOCATION1"): 0.2,
                        cell("ALLOCATION2"): 0.97, cell("BO_SPREAD"): 0.04, cell("AMC"): 0.015,
                        cell("UNIT_I"): 0.05, cell("STERLING_I"): 0.03, cell("INITIAL_E"): 400,
                        cell("RENEWAL_E"): 45, cell("INCREASE_E"): 0.03, cell("SA"): 20000,
                        cell("RISK_DISCOUNT"): 0.12},
                       ["--premiums", "800", "--age", "30", "--allocation1", "0.2",
                        "--allocation2", "0.97", "--bo-spread", "0.04", "--amc", "0.015",
                        "--unit-i", "0.05", "--sterling-i", "0.03", "--initial-e", "400",
                        "--renewal-e", "45", "--increase-e", "0.03", "--sa", "20000",
                        "--risk-discount", "0.12"], base),
    }
    craig_book = os.path.join(written, "policy_craig.xlsx")
    withdrawals_book = os.path.join(written, "policy_withdrawals.xlsx")
    by_year = lambda path, name, index: named_range_cell(Workbook(path), name, index)
    changes["expenses_by_year"] = (
        {by_year(craig_book, "EXPENSES_BY_YEAR", 1): 100},
        ["--policy", policy_files["craig_expenses_changed"], "--zeroise"], craig_book)
    changes["withdrawal_rate"] = (
        {by_year(withdrawals_book, "WITHDRAWAL_RATES", 0): 0.2},
        ["--policy", policy_files["withdrawals_changed"]], withdrawals_book)
    for name, (cells, _, source) in changes.items():
        with_cells_changed(source, os.path.join(changed, name + ".xlsx"), cells)
    # A rate of the mortality table: q at 61, the second year's age, doubled.
    with_cells_changed(base, os.path.join(changed, "mortality.xlsx"),
                       {(ASSUMPTIONS_SHEET, "F63"): 0.02})

    sources = [os.path.join(written, n + ".xlsx") for n in workbooks] + \
              [os.path.join(changed, n + ".xlsx") for n in list(changes) + ["mortality"]]
    profile = os.path.join(work, "profile")
    make_profile(profile)
    recalculate(soffice, profile, sources, recalculated)

    for name, (args, env, _) in workbooks.items():
        book = Workbook(os.path.join(recalculated, name + ".xlsx"))
        if name in summary_only:
            profit = run_tool(tool, ["--profit", "--csv"] + args, env)
            compare_summary(name, book, csv_tables(profit.stdout.decode())[1],
                            RECALCULATED_TOLERANCE, "recalculated")
            continue
        check_against_tool(name, book, tool, args, env, RECALCULATED_TOLERANCE, "recalculated")
    for name, (_, args, _) in changes.items():
        book = Workbook(os.path.join(recalculated, name + ".xlsx"))
        check_against_tool("changed " + name, book, tool, args, env_c, RECALCULATED_TOLERANCE,
                           "recalculated")
    mortality = Workbook(os.path.join(recalculated, "mortality.xlsx"))
    heads, rows = mortality.table(WALK_SHEET, 17)
    year2 = {h: cell[1] for h, cell in zip(heads, rows[1])}
    expected = max(5000 - year2["Unit fund at the year's end"], 0) * 0.02
    if year2["Mortality rate"] != 0.02 or not close(expected, year2["Cost of death benefit"],
                                                     1e-12):
        fail("mortality: year 2 used q %r and cost %r, not 0.02 and %r" %
             (year2["Mortality rate"], year2["Cost of death benefit"], expected))
    in_force = mortality.table(PROFIT_SHEET, 12)[1][2][1][1]
    if not close(in_force, 0.99 * 0.98, 1e-12):
        fail("mortality: in force in year 3 is %r, not 0.99 x 0.98" % in_force)

    # Texts that are no number: the walk's message and status, and no
    # workbook, nor a file already there changed.
    bad = {
        "formula": ["--premiums", "=1+1"],
        "markup": ["--sa", "<b>5000</b>"],
        "ampersand": ["--age", "60&"],
        "quotes": ["--amc", "\"0.01\""],
        "risk_discount": ["--risk-discount", "ten"],
        "mortality_table": ["--age", "99", "--term", "5"],
    }
    for name, args in bad.items():
        path = os.path.join(work, "bad_" + name + ".xlsx")
        done = run_tool(tool, args + ["--xlsx", path], env_c)
        report = run_tool(tool, args + ["--report", os.devnull], env_c)
        if done.returncode != 1 or done.stderr != report.stderr or not done.stderr:
            fail("bad %s: exit %d, %r; the report %r" % (name, done.returncode, done.stderr,
                                                          report.stderr))
        if os.path.exists(path):
            fail("bad %s: a workbook was left behind" % name)
        with open(path, "w") as f:
            f.write("kept")
        run_tool(tool, args + ["--xlsx", path], env_c)
        with open(path) as f:
            if f.read() != "kept":
                fail("bad %s: the file already there was changed" % name)
        for temporary in os.listdir(work):
            if temporary.startswith(".bad_"):
                fail("bad %s: left %s behind" % (name, temporary))

    if failures:
        print("%d failures" % len(failures))
        return 1
    print("every workbook checked")
    return 0


def Workbook_bytes_differ(data, path):
    """Whether a workbook's bytes differ from a file's, apart from the
    creation time libxlsxwriter stamps in docProps/core.xml."""
    with open(path, "rb") as f:
        other = f.read()

    def parts(blob):
        with zipfile.ZipFile(io.BytesIO(blob)) as zf:
            return {n: zf.read(n) for n in zf.namelist() if n != "docProps/core.xml"}

    return parts(data) != parts(other)


if __name__ == "__main__":
    sys.exit(main())

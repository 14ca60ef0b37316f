"""The demo's results, once CTest has run its rows: each row's outcome,
read from its report LOOPS/TEXT.PROVER.log, with CTest's verdict of its
test; the table at a glance (a row a prover, a column a text, what proved
it once a row); the counts in the order of tools/outcomes; and the lines
of the rows that failed.

A row fails when CTest says so (with CI=true a prover that is not
installed fails too), or when its outcome is none that passes. A row with
no report, an empty one or one that starts with no outcome of a row is the
checker's error: its report then says how it ended, from CTest, or that
its set-up failed.
"""

import os
import re

import outcomes

PASSED = "Passed"
SKIPPED = "Skipped"
# The outcomes that leave a row passing.
PASSING = ("closed", "not installed")


class Row:
    def __init__(self, program, prover, text, report="", outcome="", failed=False,
                 versions=None, packages=None):
        self.program, self.prover, self.text = program, prover, text
        self.report, self.outcome, self.failed = report, outcome, failed
        self.versions = [] if versions is None else versions
        self.packages = [] if packages is None else packages


def verdicts(junit):
    """CTest's verdict of each test, from its JUnit file: Passed, Skipped,
    Failed, or Not Run and why."""
    import xml.etree.ElementTree as tree
    found = {}
    for case in tree.parse(junit).getroot().iter("testcase"):
        status = case.get("status")
        skipped = case.find("skipped")
        if status == "run":
            found[case.get("name")] = PASSED
        elif status == "fail":
            found[case.get("name")] = "Failed"
        elif skipped is not None and skipped.get("message", "").startswith("SKIP_"):
            found[case.get("name")] = SKIPPED
        else:
            why = "" if skipped is None else skipped.get("message", "")
            found[case.get("name")] = f"Not Run: {why}" if why else "Not Run"
    return found


def times(junit):
    """The seconds each test of CTest's JUnit file took."""
    import xml.etree.ElementTree as tree
    found = {}
    for case in tree.parse(junit).getroot().iter("testcase"):
        try:
            found[case.get("name")] = float(case.get("time", ""))
        except ValueError:
            pass
    return found


def _read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except (FileNotFoundError, IsADirectoryError):
        return ""


def report_of(loops, row, verdict, setup_verdict):
    """ROW's report, or the words that stand for the one it does not have,
    which are then written as its report."""
    path = os.path.join(loops, f"{row.text}.{row.prover}.log")
    report = _read(path)
    if report:
        return report
    prover = row.prover
    if os.path.isdir(path):
        return f"error: {prover}: its report {path} is a folder\n"
    if setup_verdict not in (None, PASSED, SKIPPED):
        setup = os.path.join(loops, f"setup.{prover}.log")
        report = (f"error: {prover}: not run, as its set-up failed ({setup_verdict}), "
                  f"in {setup}:\n{_read(setup)}")
    elif verdict is not None:
        report = f"error: {prover}: its check left no report ({verdict})\n"
    else:
        report = f"error: {prover}: its check never ended: CTest was stopped\n"
    _write(path, report)
    return report


def _write(path, text):
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def short_versions(lines):
    """What proved a row, short, from its report's version lines (without
    "version: "): each tool's Debian package and version, or its own line
    where it has none."""
    short = []
    for line in lines:
        package = re.search(r"; Debian package ([^ ]+ [^ ]+)$", line)
        if package:
            line = package.group(1)
        elif line.endswith("; from no Debian package"):
            line = line[:-len("; from no Debian package")]
        if line not in short:
            short.append(line)
    return short


def version_lines(report):
    head = "version: "
    return [line[len(head):] for line in report.splitlines() if line.startswith(head)]


def of_record(record):
    """The rows of a record, as the demo judged them."""
    rows = []
    for row in record["rows"]:
        rows.append(Row("", row["prover"], row["text"], outcome=row["outcome"],
                        versions=short_versions(row["versions"])))
    return rows


def judge(loops, rows, verdicts_):
    """Each of ROWS (Row) with its report, outcome and whether it failed."""
    words = [o.word for o in outcomes.read() if o.row]
    for row in rows:
        name = f"loop.{row.program}.{row.prover}"
        verdict = verdicts_.get(name)
        row.report = report_of(loops, row, verdict, verdicts_.get(f"setup.{row.prover}"))
        first = row.report.split("\n", 1)[0]
        outcome = outcomes.of_report(first)
        row.outcome = outcome.word if outcome and outcome.word in words else "error"
        # A pass that CTest did not see is the checker's error.
        if row.outcome == "closed" and verdict != PASSED:
            row.report = (f"error: {row.prover}: its report says closed, but CTest saw "
                          f"its check end so: {verdict or 'not at all'}\n{row.report}")
            _write(os.path.join(loops, f"{row.text}.{row.prover}.log"), row.report)
            row.outcome = "error"
        row.failed = verdict not in (PASSED, SKIPPED) or row.outcome not in PASSING
        if row.outcome == "not installed":
            found = re.search(r"\(Debian packages? ([^)]*)\)", row.report)
            row.packages = found.group(1).split() if found else []
        row.versions = short_versions(version_lines(row.report))
    return rows


def counts(rows, of_failed=False):
    """"closed 2, differs 1": each outcome's count, in the order of
    tools/outcomes."""
    found = []
    for outcome in outcomes.read():
        n = sum(1 for row in rows if row.outcome == outcome.word
                and (row.failed or not of_failed))
        if n:
            found.append(f"{outcome.word} {n}")
    return ", ".join(found)


def table(rows):
    """The table's lines: a row a prover, in the order of its first row; a
    column a text, in the order of the rows; the outcome in each, blank
    where the prover takes no such text; then what proved it, and what
    would install a prover that is not."""
    texts, provers = [], []
    cells = {}
    for row in rows:
        if row.text not in texts:
            texts.append(row.text)
        if row.prover not in provers:
            provers.append(row.prover)
        cells[row.prover, row.text] = row.outcome
    proved = {}
    for prover in provers:
        versions, packages = [], []
        for row in rows:
            if row.prover == prover:
                versions += [v for v in row.versions if v not in versions]
                packages += [p for p in row.packages if p not in packages]
        said = ", ".join(versions)
        if packages:
            said = (said + "; " if said else "") + "to install: " + " ".join(packages)
        proved[prover] = said
    widths = [max([len("prover")] + [len(p) for p in provers])]
    for text in texts:
        widths.append(max([len(text)] + [len(cells.get((p, text), "")) for p in provers]))

    def line(fields):
        return "  ".join(f.ljust(w) for f, w in zip(fields, widths + [0])).rstrip()

    lines = [line(["prover"] + texts + ["proved by"]),
             line(["-" * w for w in widths] + ["---------"])]
    for prover in provers:
        lines.append(line([prover] + [cells.get((prover, t), "") for t in texts]
                          + [proved[prover]]))
    return lines


def failures(rows):
    """The lines that tell of the rows that failed: how many, by outcome,
    then the first lines of each one's report under its text and prover."""
    failed = [row for row in rows if row.failed]
    if not failed:
        return []
    lines = [f"{len(failed)} of {len(rows)} rows failed: {counts(rows, of_failed=True)}"]
    for row in failed:
        lines.append(f"  {row.text}  {row.prover}:")
        lines += ["      " + part for part in row.report.rstrip("\n").split("\n")[:3]]
    return lines


def missing(rows):
    """The packages of the provers not installed, that dpkg has not."""
    import packages
    wanted = sorted({p for row in rows for p in row.packages})
    return [p for p in wanted if not packages.installed(p)]


def install_line(names):
    """The line that installs NAMES: as root, the command; else as the
    tools advise any command that needs root."""
    import packages
    command = "apt-get install " + " ".join(names)
    if os.geteuid() == 0:
        return f"To install what is missing: {command}"
    return f"To install what is missing: {packages.as_root(command)}"

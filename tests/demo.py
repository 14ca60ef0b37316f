#!/usr/bin/python3 -SB
"""Usage: demo.py CASE WORK PROGRAM=PATH...

Runs the demo, tools/prove.py, into the folder WORK, for the case CASE, a
row of demo/cases. The demo works on rows of programs of its own (below),
run from the PROGRAM=PATH given, and a prover table of the case's
provers. Each failing outcome has a case of its own, beside a row that
closes, and must fail the demo with a line that names it alone, the first
lines of each failing row's report under its text and prover, and no word
of the rows that close. Each case must end counting the outcomes and
naming the folder of the reports, give the install line, or none, as the
case has it (only packages not installed, with sudo only where it is
needed and there), show a row for each prover and a column for each text
in the order of the rows, tell how far it has got as it runs, write a
record that reads back, and leave nothing running. A case that cannot be
tried here is a skip, status 77.
"""

import hashlib
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parent
sys.path.insert(0, str(SOURCE / "tools" / "lib"))
import bounded  # noqa: E402
import packages  # noqa: E402
import provers  # noqa: E402
import table  # noqa: E402
from demo_table import Table  # noqa: E402

CASES = HERE / "demo" / "cases"
SKIP = 77
# The demo's rows: the test's own, so that the cases stay as they are
# whatever programs the project has; a C text that writes itself, and a
# pair of a C and a Pascal text.
PROGRAMS = [("self", "self.c", "c"), ("couplet", "couplet-c.c", "c"),
            ("couplet-c", "couplet.pas", "pascal")]
ROWS_CMAKE = """couplet_program(self      self.c      c      self)
couplet_program(couplet   couplet-c.c c      couplet-c)
couplet_program(couplet-c couplet.pas pascal couplet)
"""
C_TEXTS = [text for _, text, language in PROGRAMS if language == "c"]


class Skip(Exception):
    pass


def work_folder(path):
    """PATH, emptied: a folder this test made (its mark), or an empty one."""
    path = pathlib.Path(path).absolute()
    mark = path / ".work-folder"
    if path.is_symlink() or (path.exists() and not path.is_dir()):
        raise SystemExit(f"error: {path} is not a folder of this test's: left as it is")
    if path.exists() and any(path.iterdir()) and not mark.is_file():
        raise SystemExit(f"error: {path} holds files, and no mark of this test's: left as it is")
    if path.exists():
        shutil.rmtree(path)
    path.mkdir(parents=True)
    mark.touch()
    return path


def prover_table(path, names):
    """PATH, a table of the provers NAMES in that order, each from
    provers/provers or the stand-ins (some of which break its rules)."""
    columns = provers.COLUMNS
    stand_ins = {row.name: row for row in table.read(HERE / "stand-in-provers")}
    lines = ["# " + " | ".join(columns)]
    for name in names:
        try:
            row = provers.rows(name=name)[0]
        except table.TableError:
            row = stand_ins[name]
        lines.append(" | ".join(row[c] for c in columns))
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def left(folder):
    """The processes that work in FOLDER, one look at /proc; one that has
    ended and waits to be reaped has none."""
    found = []
    for proc in pathlib.Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            cwd = os.readlink(proc / "cwd")
            state = (proc / "stat").read_text().rpartition(")")[2].split()[0]
        except OSError:
            continue
        if (cwd == str(folder) or cwd.startswith(f"{folder}/")) and state != "Z":
            found.append(int(proc.name))
    return found


def end_left(folder):
    """What is left running in FOLDER, named, and ended."""
    pids = left(folder)
    named = []
    for pid in pids:
        try:
            named.append(f"{pid} " + pathlib.Path(f"/proc/{pid}/cmdline").read_bytes()
                         .replace(b"\0", b" ").decode(errors="replace").strip())
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    return "; ".join(named)


class Case:
    def __init__(self, name, work, given):
        self.name = name
        self.out = work_folder(work)
        self.given = given
        self.bad = []
        self.log = self.out / "log"
        (self.out / "rows.cmake").write_text(ROWS_CMAKE, encoding="utf-8")
        (self.out / "bin").mkdir()

    def environment(self, table_path, settings=()):
        env = {k: v for k, v in os.environ.items()
               if k not in ("CI", "PROVER_TIMEOUT", "PROVER_JOBS")}
        env.update(PATH=f"{self.out}/bin:{os.environ['PATH']}",
                   PROVER_TABLE=str(table_path), PROGRAM_ROWS=str(self.out / "rows.cmake"))
        for setting in settings:
            name, _, value = setting.partition("=")
            env[name] = value
        return env

    def command(self, prefix=()):
        return [*prefix, str(SOURCE / "tools" / "prove.py"), str(self.out), *self.given]

    def demo(self, table_path, log, settings=(), prefix=()):
        """The demo's status, its lines in LOG; bounded, as one that hangs
        is a fault too."""
        with open(log, "w", encoding="utf-8") as file:
            done = bounded.run(self.command(prefix), 120, stdout=file,
                               stderr=subprocess.STDOUT, cwd=self.out,
                               env=self.environment(table_path, settings))
        return 999 if done.timed_out else done.status

    def finish(self):
        running = end_left(self.out)
        if running:
            self.bad.append(f"left running: {running}")
        if self.bad:
            print(f"demo, {self.name}: {'; '.join(self.bad)}; it wrote:")
            print(self.log.read_text(encoding="utf-8", errors="replace") if self.log.exists()
                  else "(nothing)")
            return 1
        print(f"passed: demo, {self.name}")
        return 0

    def text_of(self):
        return self.log.read_text(encoding="utf-8", errors="replace")


def progress_ok(lines, rows):
    """Lines "rows: DONE of ROWS done", then "; running longest: ROW, N s"
    while any runs, DONE never going back, before the table; the last with
    all ROWS."""
    form = re.compile(rf"rows: ([0-9]+) of {rows} done(; running longest: .+, [0-9]+ s)?")
    done, last = -1, None
    for line in lines:
        if line.startswith("prover  "):
            break
        if line.startswith("rows: "):
            found = form.fullmatch(line)
            if not found or int(found.group(1)) < done:
                return False
            done, last = int(found.group(1)), line
    return last == f"rows: {rows} of {rows} done"


def most_at_once(case, names):
    """How many rows of the provers NAMES ran at once at the most, by the
    spans (START END) that each wrote in its folder, or the counts that
    they wrote into the file at-once of the cache; None where they wrote
    neither (meet's rows, which close only when they meet)."""
    events = []
    for name in names:
        for span in (case.out / "loops").glob(f"*.{name}/span"):
            start, end = map(float, span.read_text().split())
            events += [(start, 1), (end, -1)]
    if not events:
        try:
            return max(int(n) for n in (case.out / "cache" / "at-once").read_text().split())
        except (OSError, ValueError):
            return None
    most = now = 0
    for _, step in sorted(events):
        now += step
        most = max(most, now)
    return most


def check_record(case, shown, rows):
    """The record, read back whole: a row for each check of the table,
    each text's hash that of the text, what its report says first, and
    what proved gcc named."""
    try:
        record = json.loads((case.out / "record.json").read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        case.bad.append(f"the record does not read back: {error}")
        return
    if not re.fullmatch(r"[0-9-]+T[0-9:]+Z", record.get("date", "")) or len(record["rows"]) != rows:
        case.bad.append(f"the record has not {rows} rows and a date")
    for row in record["rows"]:
        text = case.out / row["text"]
        if row["sha256"] != hashlib.sha256(text.read_bytes()).hexdigest():
            case.bad.append(f"the record's hash of {row['text']} is not the text's")
        report = case.out / "loops" / f"{row['text']}.{row['prover']}.log"
        if row["said"] != report.read_text(encoding="utf-8").split("\n", 1)[0]:
            case.bad.append(f"the record of {row['text']} {row['prover']} says not its "
                            "report's first line")
        if (row["prover"], row["outcome"]) == ("gcc", "closed"):
            if not row["versions"] or row["seconds"] is None:
                case.bad.append("the record names no version or time of gcc")
            proved = [p for name, _, p in shown.rows if name == "gcc"]
            if not proved or not re.match(r"gcc-[0-9]+ [0-9]", proved[0]):
                case.bad.append("the row of gcc names no Debian package")


def failing_block(lines, failed_line, text, prover, report):
    """0 when, after the line FAILED_LINE, the row TEXT PROVER is shown
    followed by the first lines of its report, 4 spaces further in; 2 when
    it is shown with other lines, 3 when not at all, 1 when there is no
    line FAILED_LINE."""
    starts = [k for k, line in enumerate(lines) if line.strip() == failed_line]
    if not starts:
        return 1
    pad = lines[starts[0]][:len(lines[starts[0]]) - len(lines[starts[0]].lstrip())]
    head = report.rstrip("\n").split("\n")[:3]
    for k in range(starts[0] + 1, len(lines)):
        if lines[k] == f"{pad}  {text}  {prover}:":
            got = lines[k + 1:k + 1 + len(head)]
            return 0 if got == [f"{pad}      {line}" for line in head] else 2
    return 3


def expected_order(table_path):
    """The provers in the order the rows come, each with its texts."""
    order = []
    rows = table.read(table_path)
    for _, text, language in PROGRAMS:
        for row in rows:
            if row.language == language:
                entry = next((e for e in order if e[0] == row.name), None)
                if entry is None:
                    order.append((row.name, [text]))
                else:
                    entry[1].append(text)
    return order


def as_user(uid):
    """What runs a command as the user UID (0: root), in a user namespace
    of its own where this is not that user."""
    if os.geteuid() == uid:
        return []
    done = subprocess.run(["unshare", "--user", f"--map-user={uid}", f"--map-group={uid}",
                           "true"], capture_output=True, check=False)
    if done.returncode != 0:
        raise Skip(f"cannot run as the user {uid} here: {done.stderr.decode().strip()}")
    return ["unshare", "--user", f"--map-user={uid}", f"--map-group={uid}"]


def table_case(case, row):
    settings, prefix = [], []
    jobs = None
    for word in row.setting.split():
        if word == "-":
            continue
        name, _, value = word.partition("=")
        if name in ("CI", "PROVER_TIMEOUT", "PROVER_WINEPREFIX"):
            settings.append(word)
        elif word == "relative":
            settings.append("PROVER_TABLE=table")
        elif name == "jobs":
            jobs = int(value)
            settings.append(f"PROVER_JOBS={value}")
        elif name == "uid":
            prefix = as_user(int(value))
        elif name == "fails":
            case.given = [f"{value}=/bin/false" if w.startswith(f"{value}=") else w
                          for w in case.given]
        elif name == "unnamed":
            case.given = [w for w in case.given if not w.startswith(f"{value}=")]
        elif name == "PROVER_JOBS":
            settings.append(word)
        elif name == "files":
            prefix = ["prlimit", f"--nofile={value}", "--"]
        elif word == "sudo":
            sudo = case.out / "bin" / "sudo"
            sudo.write_text("#!/bin/sh\nexit 1\n", encoding="utf-8")
            sudo.chmod(0o755)
        elif name == "taken":
            (case.out / "loops" / value).mkdir(parents=True)
            (case.out / "loops" / value / "mine").touch()
        else:
            raise SystemExit(f"{CASES}: {row.case}: no setting {word}")
    if row.case == "no-sudo" and shutil.which("sudo"):
        raise Skip("sudo is installed, so no case can be without it")
    if row.case == "at-once" and len(os.sched_getaffinity(0)) < 2:
        raise Skip("one core: no two rows run at once")
    table_path = case.out / "table"
    prover_table(table_path, row.provers.split())
    # A real prover's compiler must be there.
    for name in row.provers.split():
        try:
            real = provers.rows(name=name)[0]
        except table.TableError:
            continue  # a stand-in's
        missing = packages.need(real.compile.split()[0])
        if missing:
            raise Skip(missing[0])
    got = case.demo(table_path, case.log, settings, prefix)
    text = case.text_of()
    lines = text.splitlines()
    if row.failed == "-":
        if got != 0:
            case.bad.append(f"its status was {got}, not 0")
        if "rows failed" in text:
            case.bad.append("a line that rows failed")
    else:
        if got == 0:
            case.bad.append("its status was 0")
        if row.failed not in [line.strip() for line in lines]:
            case.bad.append(f"no line \"{row.failed}\"")
    installs = [line for line in lines if line.startswith("To install")]
    if row.install == "-" and installs:
        case.bad.append(f"an install line: {installs[0]}")
    elif row.install != "-" and row.install not in lines:
        case.bad.append(f"no line \"{row.install}\"")
    if row.counts == "-":
        if any(line.startswith("prover  ") for line in lines):
            case.bad.append("a table, as if there were rows")
        if row.rows not in " ".join(text.split()):
            case.bad.append(f"no line that says \"{row.rows}\"")
        return case.finish()
    rows = int(row.counts.split()[0])
    if f"{row.counts}; each row's report is in {case.out}/loops/, as TEXT.PROVER.log" not in lines:
        case.bad.append(f"no line \"{row.counts}; each row's report is in {case.out}/loops/ ...\"")
    try:
        shown = Table(lines)
    except ValueError as error:
        case.bad.append(str(error))
        return case.finish()
    order = [(prover, [t for t, cell in cells.items() if cell]) for prover, cells, _ in shown.rows]
    if order != expected_order(table_path) or shown.texts != [t for _, t, _ in PROGRAMS
                                                             if t in shown.texts]:
        case.bad.append(f"not a row for each prover and a column for each text, in the order "
                        f"of the rows: {order}")
    if not progress_ok(lines, rows):
        case.bad.append("no line, or a wrong one, of how far it has got")
    if row.case == "at-once" and (most_at_once(case, ["meet"]) or 2) < 2:
        case.bad.append("the rows of meet did not run at once")
    if jobs is not None and "count-" in row.provers:
        most = most_at_once(case, ["count-a", "count-b"]) or 0
        if not 1 <= most <= jobs:
            case.bad.append(f"{most or 'no'} rows of count-a and count-b at once, "
                            f"with PROVER_JOBS={jobs}")
    check_record(case, shown, rows)
    for each in row.rows.split(","):
        check_row(case, row, shown, lines, each.strip())
    return case.finish()


def check_row(case, row, shown, lines, each):
    """TEXT PROVER RESULT [(PACKAGES)], as the table shows it."""
    text, prover, result = each.split(" ", 2)
    packages_ = None
    if result.endswith(")"):
        result, _, packages_ = result[:-1].partition(" (")
    report_path = case.out / "loops" / f"{text}.{prover}.log"
    report = report_path.read_text(encoding="utf-8") if report_path.is_file() else ""
    if not report:
        case.bad.append(f"no report {report_path}")
    if shown.cell(prover, text) != result:
        case.bad.append(f"no row {prover} with {result} for {text}")
    if packages_ is not None:
        proved = [p for name, _, p in shown.rows if name == prover]
        if not proved or not proved[0].endswith(f"to install: {packages_}"):
            case.bad.append(f"the row {prover} does not name its packages {packages_}")
    if row.failed == "-":
        return
    why = failing_block(lines, row.failed, text, prover, report)
    if why == 1 or (result == "closed" and why == 3):
        return
    if result == "closed":
        case.bad.append(f"{text} {prover} shown failing")
    elif why != 0:
        case.bad.append(f"{text} {prover} not shown failing with its report's first lines")
    elif result != "error" and not report.startswith(f"{result}: "):
        case.bad.append(f"{report_path} does not start with \"{result}: \"")


def wait_for(test, seconds):
    deadline = time.monotonic() + seconds
    while not test() and time.monotonic() < deadline:
        time.sleep(0.1)
    return test()


def stopped_case(case, row):
    """INT to the demo's process group once the rows of gcc are done,
    those of hang run, and the set-up of hang-setup runs while its rows
    wait for it; or TERM to the shell that started the demo, which then
    runs on without it; or KILL to the demo alone."""
    table_path = case.out / "table"
    prover_table(table_path, row.provers.split())
    # A grace longer than the 30 s it has to end: what is ended is seen to
    # end, not waited out.
    env = case.environment(table_path, ["PROVER_JOBS=4", "COUPLET_GRACE=60"])
    if row.setting == "parent=gone":
        argv = ["sh", "-c", '"$@"; :', "started", *case.command()]
    else:
        argv = case.command()
    # A line told while no row ends, a second or more after the last did.
    told = re.compile(r"rows: 2 of 6 done; running longest: the set-up of hang-setup, "
                      r"([1-9]|[1-9][0-9]+) s")
    told_line = ("no line \"rows: 2 of 6 done; running longest: the set-up of hang-setup, "
                 "N s\", N from 1")
    with open(case.log, "w", encoding="utf-8") as log:
        demo = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.PIPE if row.setting == "reader=gone"
                                else subprocess.STDOUT, cwd=case.out, env=env,
                                start_new_session=True)
    if row.setting == "reader=gone":
        # Its lines are read until that one, then no more.
        with open(case.log, "a", encoding="utf-8") as log:
            for line in demo.stderr:
                log.write(line.decode(errors="replace"))
                if told.fullmatch(line.decode(errors="replace").rstrip("\n")):
                    break
            else:
                case.bad.append(told_line)
        demo.stderr.close()
    elif not wait_for(lambda: any(told.fullmatch(line) for line in case.text_of().splitlines())
                      or demo.poll() is not None, 60):
        case.bad.append(told_line)
    if row.setting.startswith("signal="):
        os.killpg(demo.pid, getattr(signal, "SIG" + row.setting.partition("=")[2]))
    elif row.setting == "parent=gone":
        os.kill(demo.pid, signal.SIGTERM)
    elif row.setting == "killed":
        os.kill(demo.pid, signal.SIGKILL)
    # It has 30 s to end, and what it started with it.
    if not wait_for(lambda: not left(case.out), 30):
        case.bad.append("it ran on for 30 s after the signal")
    status = demo.wait()
    # The status of the signal's stop, where the demo is what was started.
    expected = {"signal=INT": 130, "signal=TERM": 143, "signal=HUP": 129,
                "reader=gone": 141}.get(row.setting)
    if expected is not None and status != expected:
        case.bad.append(f"its status was {status}, not {expected}")
    lines = case.text_of().splitlines()
    if row.failed != "-" and row.failed not in lines:
        case.bad.append(f"no line \"{row.failed}\"")
    for report in [f"{t}.hang" for t in C_TEXTS] + ["setup.hang-setup"]:
        path = case.out / "loops" / f"{report}.log"
        first = path.read_text(encoding="utf-8").split("\n", 1)[0] if path.is_file() else ""
        prover = report.rsplit(".", 1)[1]
        if first != f"interrupted: {prover}: the check was not made":
            case.bad.append(f"{path} does not start with its interruption")
    for report in [f"{t}.hang-setup" for t in C_TEXTS]:
        if (case.out / "loops" / f"{report}.log").exists():
            case.bad.append(f"the row {report} began before its set-up ended")
    if any(line.startswith("prover  ") for line in lines):
        case.bad.append("a table, as if the rows were done")
    return case.finish()


def together_case(case, row):
    """The first holds its rows until the second, with a prover of the same
    name as one of the first's that does not compile, says that it waits
    for the first: each shows its own rows."""
    first_table = case.out / "first.table"
    second_table = case.out / "second.table"
    prover_table(first_table, ["gcc", "hold"])
    broken = next(r for r in table.read(HERE / "stand-in-provers") if r.name == "broken")
    second_table.write_text("# " + " | ".join(provers.COLUMNS) + "\n"
                            + " | ".join(["gcc"] + [broken[c] for c in provers.COLUMNS[1:]])
                            + "\n", encoding="utf-8")
    hold = case.out / "hold"
    runs = {}
    # hold's compile waits for the file HOLD, or for hold in its folder.
    for which, table_path, settings in (("first", first_table, [f"HOLD={hold}"]),
                                        ("second", second_table, [])):
        log = open(case.out / f"{which}.log", "w", encoding="utf-8")
        runs[which] = subprocess.Popen(case.command(), stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, cwd=case.out,
                                       env=case.environment(table_path, settings),
                                       start_new_session=True)
        log.close()
        if which == "first":
            wait_for(lambda: "rows: " in (case.out / "first.log").read_text(), 15)
    waiting = f"prove.py: another run works in {case.out}: waiting for it"
    wait_for(lambda: waiting in (case.out / "second.log").read_text(), 15)
    hold.touch()
    for folder in (case.out / "loops").glob("*.hold"):
        (folder / "hold").touch()
    status = {which: run.wait(timeout=120) for which, run in runs.items()}
    first = (case.out / "first.log").read_text().splitlines()
    second = (case.out / "second.log").read_text().splitlines()
    reports = f"each row's report is in {case.out}/loops/, as TEXT.PROVER.log"
    if status["first"] != 0:
        case.bad.append("the first's status was not 0")
    if f"4 rows: closed 4; {reports}" not in first:
        case.bad.append("the first did not close its 4 rows")
    shown = Table(first) if any(line.startswith("prover  ") for line in first) else None
    if not shown or shown.cell("gcc", "self.c") != "closed" or \
            shown.cell("hold", "couplet-c.c") != "closed":
        case.bad.append("the first did not show its own rows")
    if status["second"] == 0:
        case.bad.append("the second's status was 0")
    if not any(line.startswith(waiting) for line in second):
        case.bad.append("the second did not say that it waited")
    shown = Table(second) if any(line.startswith("prover  ") for line in second) else None
    if f"2 rows: does not compile 2; {reports}" not in second or not shown or \
            shown.cell("gcc", "self.c") != "does not compile":
        case.bad.append("the second did not show its own rows")
    case.log.write_text("\n".join(first + ["", "the second:"] + second) + "\n")
    return case.finish()


def again_case(case, row):
    """A second demo into the folder of one whose gcc closed, with a gcc
    whose set-up fails: the report of the first is none of the second's,
    whose rows are not run. A third, whose table is the second's file
    with the first's gcc again and gcc-unsigned-char, closes them all."""
    prover_table(case.out / "first.table", ["gcc"])
    failing = next(r for r in table.read(HERE / "stand-in-provers") if r.name == "bad-setup")
    (case.out / "table").write_text("# " + " | ".join(provers.COLUMNS) + "\n" + " | ".join(
        ["gcc"] + [failing[c] for c in provers.COLUMNS[1:]]) + "\n", encoding="utf-8")
    if case.demo(case.out / "first.table", case.out / "first.log") != 0:
        case.bad.append("the first did not pass")
    got = case.demo(case.out / "table", case.log)
    if got == 0:
        case.bad.append("the second's status was 0")
    report = case.out / "loops" / "self.c.gcc.log"
    first = report.read_text(encoding="utf-8").split("\n", 1)[0] if report.is_file() else ""
    if not first.startswith(row.failed):
        case.bad.append(f"{report} does not start with \"{row.failed}\": {first}")
    # The same table, changed: its rows are made again.
    prover_table(case.out / "table", ["gcc", "gcc-unsigned-char"])
    third = case.out / "third.log"
    if case.demo(case.out / "table", third) != 0 or \
            "4 rows: closed 4" not in third.read_text(encoding="utf-8", errors="replace"):
        case.bad.append("a third, its table the second's with gcc as it was and "
                        f"gcc-unsigned-char, did not close 4 rows: see {third}")
    return case.finish()


def source_path_case(case, row):
    """A copy of the source in a folder named with an apostrophe and a
    space, built and run as a user builds the demo, with the prover gcc."""
    packages.require("ninja")
    src = case.out / "it's a copy"
    subprocess.run(["sh", str(HERE / "source-copy.sh"), str(SOURCE), str(src)], check=True)
    table_path = case.out / "table"
    prover_table(table_path, row.provers.split())
    env = {k: v for k, v in os.environ.items() if k != "CI"}
    env["PROVER_TABLE"] = str(table_path)
    with open(case.log, "w", encoding="utf-8") as log:
        done = bounded.run(["sh", "-c", "cmake -S . -B build/demo -G Ninja -DBUILD_TESTING=OFF"
                            " && cmake --build build/demo --target demo"], 300,
                           stdout=log, stderr=subprocess.STDOUT, cwd=src, env=env)
    if done.status != 0:
        case.bad.append(f"its status was {done.status}, not 0")
    # As many rows as the copy has C texts, each closed.
    line = re.compile(rf"([0-9]+) rows: closed \1; each row's report is in "
                      rf"{re.escape(str(src))}/build/demo/loops/, as TEXT\.PROVER\.log")
    if not any(line.fullmatch(each) for each in case.text_of().splitlines()):
        case.bad.append("no line that its rows closed")
    return case.finish()


SPECIAL = {"interrupt": stopped_case, "terminate": stopped_case, "hang-up": stopped_case,
           "orphan": stopped_case, "killed": stopped_case, "reader-gone": stopped_case, "together": together_case,
           "again": again_case, "source-path": source_path_case}


def main(argv):
    if len(argv) < 3:
        print("usage: demo.py CASE WORK PROGRAM=PATH...", file=sys.stderr)
        return 2
    name, work, given = argv[0], argv[1], argv[2:]
    row = table.find(table.read(CASES), name)
    if row is None:
        print(f"demo.py: no case {name} in {CASES}", file=sys.stderr)
        return 2
    packages.require("gcc")
    for program, _, _ in PROGRAMS:
        if not any(word.startswith(f"{program}=") for word in given):
            print(f"demo.py: no {program}=PATH given, which its rows run", file=sys.stderr)
            return 2
    case = Case(name, work, given)
    try:
        return SPECIAL.get(name, table_case)(case, row)
    except Skip as skip:
        print(f"skipped: demo, {name}: {skip}")
        return SKIP


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

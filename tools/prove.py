#!/usr/bin/python3 -SB
"""Usage: prove.py OUT PROGRAM=PATH...

The demo. Runs each program of the rows of cmake/programs.cmake (or of
the file PROGRAM_ROWS), from the PATH given for it, and keeps its text in
the folder OUT; then proves each text with every prover of its language
(provers/provers, or the file PROVER_TABLE). The rows are the loop checks
of cmake/loops.cmake, which CTest runs (cmake/demo/): as many at a time
as PROVER_JOBS says (the cores by default), each prover's set-up first
and beside them, in OUT/loops, with the set-ups' caches in OUT/cache.
Then it shows their table, a row a prover and a column a text, counts
them and writes the record OUT/record.json; the status is 1 when a row
failed.

While the rows run it tells on standard error how many are done, and
which of those that run has run longest: a line about once a second, and
one when all are done. Two runs into one OUT keep apart: the second waits
for the first, PROVER_SETUP_TIMEOUT seconds (900) at most. INT, TERM or
HUP, a reader of its standard error that is gone, or the end of the
command that started it (such as `cmake --workflow`, when it is ended and
leaves its build running) ends every row, and then it shows no table:
the status is 130, 143, 129 or 141, or 1. Status 2 for wrong arguments.
"""

import fcntl
import os
import pathlib
import resource
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import bounded  # noqa: E402
import record  # noqa: E402
import results  # noqa: E402
import table  # noqa: E402

SOURCE = pathlib.Path(__file__).resolve().parents[1]
USAGE = "usage: prove.py OUT PROGRAM=PATH..."


class Failed(Exception):
    """What stops the demo, said in one line: error: WHY."""


class Usage(Exception):
    """Wrong arguments: the usage line, and what was wrong."""


def say(line, file=sys.stderr):
    print(line, file=file, flush=True)


def settings():
    """PROVER_JOBS and PROVER_SETUP_TIMEOUT, checked; the tables and the
    wine prefix are named by their whole paths, as the demo runs in its
    build tree, whatever folder it was started from."""
    given = os.environ.get("PROVER_JOBS", "")
    jobs = given or str(len(os.sched_getaffinity(0)))
    if not (jobs.isdigit() and jobs.isascii() and jobs[0] != "0" and len(jobs) <= 4):
        shown = given.replace("\n", "\\n")
        raise Failed(f"PROVER_JOBS={shown}: a whole number of rows at a time, from 1 to 9999")
    try:
        waiting = bounded.seconds("PROVER_SETUP_TIMEOUT",
                                  os.environ.get("PROVER_SETUP_TIMEOUT", "900"))
    except bounded.SettingError as error:
        raise Failed(str(error)) from None
    for name in ("PROVER_TABLE", "PROGRAM_ROWS", "PROVER_WINEPREFIX"):
        value = os.environ.get(name, "")
        if value and not value.startswith("/"):
            raise Failed(f"{name}={value} is no whole path, and the demo runs in its build "
                         "tree, not where it was started: give its whole path")
    return int(jobs), waiting


def lock(loops, out, waiting):
    """OUT is this run's alone, by the lock LOOPS/.lock: a second run waits,
    and says so. The lock is held while the returned file is open."""
    try:
        os.makedirs(loops, exist_ok=True)
        held = open(os.path.join(loops, ".lock"), "a", encoding="utf-8")
    except OSError as error:
        raise Failed(f"cannot make the folder {loops}: {error.strerror}") from None
    try:
        fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return held
    except BlockingIOError:
        pass
    say(f"prove.py: another run works in {out}: waiting for it, {waiting:g} s at most")
    deadline = time.monotonic() + waiting
    while time.monotonic() < deadline:
        time.sleep(0.1)
        try:
            fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return held
        except BlockingIOError:
            pass
    raise Failed(f"{out} is in use by another run, which has not ended in {waiting:g} s")


def cached(rows_dir):
    """The settings that the rows in ROWS_DIR were made with, from its
    CMakeCache.txt; {} where there is none."""
    found = {}
    try:
        with open(os.path.join(rows_dir, "CMakeCache.txt"), encoding="utf-8",
                  errors="replace") as cache:
            for line in cache:
                name, typed, value = line.rstrip("\n").partition("=")
                name = name.split(":", 1)[0]
                if typed and name in ("CMAKE_HOME_DIRECTORY", "OUT", "PROGRAM_ROWS",
                                      "prover_table"):
                    found[name] = value
    except OSError:
        return {}
    return found


def configure(out, loops, rows_dir):
    """The rows, each a test of CTest's, in OUT/rows: there CTest keeps the
    time each took, and starts the longest first the next time. Returns
    the table of rows that the configure writes."""
    given = {"CMAKE_HOME_DIRECTORY": str(SOURCE / "cmake/demo"), "OUT": out,
             "PROGRAM_ROWS": os.environ.get("PROGRAM_ROWS", ""),
             "prover_table": os.environ.get("PROVER_TABLE") or str(SOURCE / "provers/provers")}
    # Made before from the same settings, the rows are made again by
    # ninja, and only where a file they were made from has changed.
    if cached(rows_dir) == given and os.path.isfile(os.path.join(rows_dir, "build.ninja")):
        argv = ["ninja", "-C", rows_dir, "build.ninja"]
    else:
        argv = ["cmake", "--fresh", "-G", "Ninja", "-S", given["CMAKE_HOME_DIRECTORY"],
                "-B", rows_dir]
        argv += [f"-D{name}={given[name]}" for name in ("OUT", "PROGRAM_ROWS", "prover_table")]
    log_path = os.path.join(loops, "rows.log")
    with open(log_path, "w", encoding="utf-8") as log:
        done = bounded.run(argv, stdout=log, stderr=subprocess.STDOUT)
    if done.status != 0:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            sys.stderr.write(log.read())
        raise Failed("the rows could not be made")
    try:
        return table.read(os.path.join(rows_dir, "rows"))
    except table.TableError as error:
        raise Failed(str(error)) from None


def write_texts(out, texts, given):
    """Each program's text, from its PATH, into OUT."""
    for row in texts:
        path = given.get(row.program)
        if path is None:
            raise Usage(f"{USAGE}: no {row.program}=PATH given")
    for row in texts:
        path = given[row.program]
        target = os.path.join(out, row.text)
        try:
            with open(target, "wb") as text:
                done = bounded.run([path], stdout=text)
        except OSError as error:
            raise Failed(f"{path} failed: {error.strerror}") from None
        if done.status != 0:
            raise Failed(f"{path} failed: its status was {done.status}")
        say(f"-- wrote {target}")


class Progress:
    """How far the rows have got, from CTest's lines as they come: each
    test's start is taken as when its line came."""

    def __init__(self, rows, names):
        self.rows = rows
        self.names = names  # test -> how the table names it
        self.started = {}  # test -> when, in the order they started
        self.ended = set()
        self.done = 0
        self.lock = threading.Lock()

    def take(self, line):
        words = line.split()
        with self.lock:
            if len(words) >= 3 and words[0] == "Start" and words[1].endswith(":"):
                self.started.setdefault(words[2], time.monotonic())
            elif len(words) >= 4 and words[1] == "Test" and words[2].startswith("#"):
                self.ended.add(words[3])
                if words[3].startswith("loop."):
                    self.done += 1

    def line(self):
        with self.lock:
            running = [t for t in self.started if t not in self.ended]
            told = f"rows: {self.done} of {self.rows} done"
            if not running:
                return told
            # What runs longest is what of those that run was started first.
            longest = running[0]
            took = int(time.monotonic() - self.started[longest])
            return f"{told}; running longest: {self.names.get(longest, longest)}, {took} s"


def lineage():
    """The processes from this one's parent up to its process group's
    leader, as (PID, START): the command that started it, which may be
    ended and leave this running (cmake --workflow, ninja). The parent
    alone where the leader is none of them."""
    group = os.getpgrp()
    found = []
    pid = os.getppid()
    while pid > 1:
        stat = start_of(pid)
        if stat is None:
            break
        found.append((pid, stat[0]))
        if pid == group:
            return found
        pid = stat[1]
    return found[:1]


def start_of(pid):
    """PID's start time and parent, from its stat, or None."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as stat:
            fields = stat.read().rpartition(")")[2].split()
    except OSError:
        return None
    # One that has ended and waits to be reaped is gone too.
    return (None if fields[0] == "Z" else fields[19]), int(fields[1])


class Watch(threading.Thread):
    """Once a second, how far the rows have got; and when the command that
    started this is gone, or the reader of its lines, it stops the main
    thread (a TERM to it) with the status and the words to end with."""

    def __init__(self, progress):
        super().__init__(daemon=True)
        self.progress = progress
        self.ancestors = lineage()
        self.why = None
        self.quit = threading.Event()

    def stop(self, status, why):
        self.why = (status, why)
        signal.pthread_kill(threading.main_thread().ident, signal.SIGTERM)

    def run(self):
        ticks = 0
        while not self.quit.wait(0.2):
            if any((start_of(pid) or (None,))[0] != start for pid, start in self.ancestors):
                return self.stop(1, "the command that started it is gone")
            ticks += 1
            if ticks % 5 == 0:
                try:
                    say(self.progress.line())
                except OSError:
                    return self.stop(141, "what read its lines is gone")
        return None


def open_files(at_once):
    """CTest holds a dozen files of its own and two for each test that
    runs: where the limit of open files is lower than that for AT_ONCE
    tests and cannot be raised, no row could start, and that is said."""
    need = 12 + 2 * at_once
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft == resource.RLIM_INFINITY or soft >= need:
        return
    if hard != resource.RLIM_INFINITY and hard < need:
        raise Failed(f"{at_once} rows and set-ups at a time need some {need} open files, "
                     f"and the limit is {hard} (ulimit -n): raise it, or set PROVER_JOBS lower")
    resource.setrlimit(resource.RLIMIT_NOFILE,
                       (need if hard == resource.RLIM_INFINITY else hard, hard))


def run_rows(rows_dir, loops, jobs, setups, progress):
    """CTest, running the rows; its lines go to LOOPS/ctest.log, and to
    PROGRESS. Returns the verdicts of its tests."""
    slots = os.path.join(loops, "slots.json")
    junit = os.path.join(loops, "ctest.xml")
    log_path = os.path.join(loops, "ctest.log")
    # Each row takes a slot of PROVER_JOBS; a set-up takes none.
    with open(slots, "w", encoding="utf-8") as file:
        file.write('{"version":{"major":1,"minor":0},'
                   f'"local":[{{"rows":[{{"id":"0","slots":{jobs}}}]}}]}}\n')
    # CTest's verdicts of a run before are none of this one's.
    if os.path.exists(junit):
        os.unlink(junit)
    reader, writer = os.pipe()
    log = open(log_path, "w", encoding="utf-8")

    def copy():
        with os.fdopen(reader, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                log.write(line)
                progress.take(line)

    copier = threading.Thread(target=copy, daemon=True)
    copier.start()
    try:
        # Killed by KILL, this tool stops nothing: CTest ends with it, and
        # each row with CTest (report.py), as it does on TERM.
        done = bounded.run(["ctest", "--test-dir", rows_dir, "-j", str(jobs + setups),
                            "--resource-spec-file", slots, "--output-junit", junit],
                           stdout=writer, stderr=writer,
                           preexec_fn=bounded.with_parent(signal.SIGKILL, os.getpid()))
    finally:
        os.close(writer)
        copier.join()
        log.close()
    try:
        found = results.verdicts(junit)
        keep_costs(rows_dir, results.times(junit))
        return found
    except (OSError, SyntaxError):
        with open(log_path, encoding="utf-8", errors="replace") as file:
            sys.stderr.write(file.read())
        raise Failed(f"CTest did not run the rows to the end (status {done.status}): "
                     f"see {log_path}") from None


def keep_costs(rows_dir, seconds):
    """CTest starts the costliest test first, by the times of its file of
    costs, which it averages over every run it made: cold runs, whose rows
    wait on the set-ups, and warm ones alike. The next run takes the
    times of this one instead, and each set-up first, ahead of every row:
    the rows of its prover wait for it."""
    costs = os.path.join(rows_dir, "Testing", "Temporary", "CTestCostData.txt")
    lines = [f"{name} 1 {1000 + took if name.startswith('setup.') else took:.3f}\n"
             for name, took in seconds.items()]
    try:
        with open(f"{costs}.new", "w", encoding="utf-8") as file:
            file.write("".join(lines) + "---\n")
        os.replace(f"{costs}.new", costs)
    except OSError:
        pass


def show(out, loops, rows, verdicts):
    """The table, the counts, the record; the status."""
    rows = results.judge(loops, rows, verdicts)
    the_record = record.begin()
    for row in rows:
        the_record["rows"].append(record.row(os.path.join(out, row.text), row.prover,
                                             row.report, row.outcome))
    record.write(the_record, os.path.join(out, "record.json"))
    lines = ["", *results.table(rows), "",
             f"{len(rows)} rows: {results.counts(rows)}; each row's report is in "
             f"{loops}/, as TEXT.PROVER.log",
             f"The record of this run, as JSON: {out}/record.json"]
    pages = os.path.join(out, "pages")
    if os.path.isdir(pages):
        lines.append("How each text is made, a page a program to open in a browser: "
                     f"{pages}/PROGRAM.html")
    absent = results.missing(rows)
    if absent:
        lines.append(results.install_line(absent))
    failed = results.failures(rows)
    if not failed:
        lines.append("Each text compiled and run by hand: see doc/provers.md.")
    print("\n".join(lines), flush=True)
    if failed:
        say("\n".join(failed))
        return 1
    return 0


def prove(argv):
    if len(argv) < 2:
        raise Usage(USAGE)
    jobs, waiting = settings()
    out = argv[0] if argv[0].startswith("/") else os.path.join(os.getcwd(), argv[0])
    given = {}
    for word in argv[1:]:
        program, is_given, path = word.partition("=")
        if not is_given:
            raise Usage(USAGE)
        given.setdefault(program, path)
    loops = os.path.join(out, "loops")
    held = lock(loops, out, waiting)
    rows_dir = os.path.join(out, "rows")
    made = configure(out, loops, rows_dir)
    texts = [row for row in made if row.kind == "text"]
    if not texts:
        raise Failed("there are no programs in the rows")
    write_texts(out, texts, given)
    rows = [results.Row(row.program, row.prover, row.text)
            for row in made if row.kind == "row"]
    setups = [row.prover for row in made if row.kind == "setup"]
    names = {f"loop.{row.program}.{row.prover}": f"{row.text} {row.prover}" for row in rows}
    names.update({f"setup.{prover}": f"the set-up of {prover}" for prover in setups})
    # A report left from a run before is no row's outcome.
    for name in [f"{row.text}.{row.prover}" for row in rows] + [f"setup.{p}" for p in setups]:
        try:
            os.unlink(os.path.join(loops, f"{name}.log"))
        except (FileNotFoundError, IsADirectoryError):
            pass
    open_files(min(jobs, len(rows)) + len(setups))
    progress = Progress(len(rows), names)
    watch = Watch(progress)
    watch.start()
    try:
        verdicts = run_rows(rows_dir, loops, jobs, len(setups), progress)
    except bounded.Stopped as stopped:
        raise Interrupted(*(watch.why or (stopped.status, signal_name(stopped)))) from None
    finally:
        watch.quit.set()
    watch.join()
    say(progress.line())
    status = show(out, loops, rows, verdicts)
    held.close()
    return status


def signal_name(stopped):
    return signal.Signals(stopped.signum).name[len("SIG"):]


class Interrupted(Exception):
    def __init__(self, status, why):
        super().__init__(why)
        self.status = status


def last_word(line):
    """LINE, where standard error still takes it."""
    try:
        say(line)
    except OSError:
        pass


def main(argv):
    bounded.on_signals()
    try:
        return prove(argv)
    except Usage as usage:
        last_word(str(usage))
        return 2
    except Failed as failed:
        last_word(f"error: {failed}")
        return 1
    except Interrupted as interrupted:
        if interrupted.status == 141:
            # Nothing reads its lines: none is written.
            os.dup2(os.open(os.devnull, os.O_WRONLY), 2)
        last_word(f"interrupted: prove.py: {interrupted}; the rows were ended")
        return interrupted.status
    except bounded.Stopped as stopped:
        last_word(f"interrupted: prove.py: {signal_name(stopped)}; the rows were ended")
        return stopped.status
    except OSError as error:
        last_word(f"error: prove.py: {error.filename}: {error.strerror}" if error.filename
                  else f"error: prove.py: {error.strerror or error}")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

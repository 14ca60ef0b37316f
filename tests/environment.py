#!/usr/bin/python3 -B
"""Usage: environment.py CASE WORK

The real provers, given what a machine or a user may give the checker:
each CASE of close-loop/environment is a test of its own
(close_loop.environment.CASE), worked in the folder WORK. The Free Pascal
parts and wine's prefix are the loops' set-ups' (PROVER_CACHE and
PROVER_WINEPREFIX, as CTest gives them), but for one part built in the
odd path.
"""

import concurrent.futures
import os
import pathlib
import subprocess
import sys

TESTS = pathlib.Path(__file__).resolve().parent
SOURCE = TESTS.parent
sys.path.insert(0, str(SOURCE / "tools" / "lib"))

import bounded  # noqa: E402
import packages  # noqa: E402
import table  # noqa: E402
import work_folder  # noqa: E402

CHECKER = str(SOURCE / "tools" / "close-loop.py")
SELF = str(SOURCE / "texts" / "self.c")
PASCAL = (str(SOURCE / "texts" / "couplet.pas"), str(SOURCE / "texts" / "couplet-c.c"))
TABLE = str(SOURCE / "provers" / "provers")
failed = []


def fail(what):
    print(f"FAILED: {what}")
    failed.append(what)


def env(**settings):
    given = {k: v for k, v in os.environ.items() if k not in ("PROVER_TIMEOUT",)}
    given["PROVER_TABLE"] = TABLE
    given.update(settings)
    return given


def check(job):
    """A prover's check of a text of its language, into FOLDER, with the
    environment SETTINGS: the first line of its report, and all of it."""
    folder, prover, settings, umask = job
    text, expected = PASCAL if prover.startswith("fpc") else (SELF, SELF)

    def masked():
        if umask is not None:
            os.umask(umask)
    done = subprocess.run([CHECKER, prover, text, expected, folder], env=env(**settings),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300,
                          preexec_fn=masked)
    report = done.stdout.decode("utf-8", "replace")
    return prover, (report.splitlines() or [""])[0], report


def verdicts(jobs):
    """Each check closed; one whose prover is not installed is a skip, or
    with CI=true a failure."""
    skipped = []
    with concurrent.futures.ThreadPoolExecutor(16) as pool:
        for prover, first, report in pool.map(check, jobs):
            if first == f"not installed: {prover}":
                skipped.append(prover)
            elif first != f"closed: {prover}":
                fail(f"{prover}: not closed:\n{report}")
    if skipped and not failed:
        line, status = packages.missing_line(
            f"the provers {' '.join(sorted(set(skipped)))} are not installed")
        print(line)
        sys.exit(status)


def shared_cache():
    cache = os.environ.get("PROVER_CACHE", "")
    if not cache:
        print("error: PROVER_CACHE names no cache of the loops' set-ups", file=sys.stderr)
        sys.exit(1)
    return cache


def tmpdir(work):
    long = os.path.join(work, "t" * 240)
    os.makedirs(long)
    os.makedirs(os.path.join(work, "x", "t mp"))
    pathlib.Path(work, "x", "t").write_text("")
    cache = shared_cache()
    jobs = [(os.path.join(work, f"gone.{p}"), p, {"TMPDIR": "/nonexistent"}, None)
            for p in ("clang-14", "valgrind", "dos", "mingw", "fpc-checks")]
    for prover in ("dos", "fpc-dos"):
        jobs.append((os.path.join(work, f"file.{prover}"), prover,
                     {"TMPDIR": "/dev/null", "PROVER_CACHE": cache}, None))
        jobs.append((os.path.join(work, f"long.{prover}"), prover,
                     {"TMPDIR": long, "PROVER_CACHE": cache}, None))
    jobs.append((os.path.join(work, "space.fpc-checks"), "fpc-checks",
                 {"TMPDIR": os.path.join(work, "x", "t mp")}, None))
    verdicts(jobs)
    if pathlib.Path(work, "x", "t").read_text():
        fail(f"a check wrote into {work}/x/t")


def umask(work):
    verdicts([(os.path.join(work, p), p, {}, 0o777) for p in ("gcc", "fpc", "mingw")])


def paths(work):
    odd = os.path.join(work, "odd [x]*? it's")
    odd += "p" * (230 - len(odd))
    os.makedirs(odd)
    os.symlink(os.environ.get("PROVER_WINEPREFIX", str(SOURCE / "build" / "wine")),
               os.path.join(odd, "wine"))
    os.symlink(shared_cache(), os.path.join(odd, "shared"))
    settings = {"PROVER_WINEPREFIX": os.path.join(odd, "wine")}
    jobs = [(os.path.join(odd, p), p, {**settings, "PROVER_CACHE": os.path.join(odd, "shared")},
             None) for p in ("gcc", "dos", "mingw", "fpc-i386", "fpc-powerpc", "fpc-dos")]
    # A path of plain characters alone, as long.
    long = os.path.join(work, "long")
    long += "/" + "l" * (250 - len(long)) + "/" + "l" * 150
    os.makedirs(long)
    jobs += [(os.path.join(long, p), p, {**settings, "PROVER_CACHE": os.path.join(odd, "shared")},
              None) for p in ("dos", "mingw", "fpc-dos")]
    # The one part built here, in the odd path.
    jobs.append((os.path.join(odd, "fpc-win64"), "fpc-win64",
                 {**settings, "PROVER_CACHE": os.path.join(odd, "cache")}, None))
    verdicts(jobs)


def owner(work):
    if os.getuid() != 0:
        print("not tried here: only root can give a folder away")
        sys.exit(77)
    theirs = os.path.join(work, "theirs")
    os.makedirs(theirs)
    # Made by the tools, then given away.
    pathlib.Path(theirs, ".wine-prefix").write_text("Made by wine.sh\n")
    os.chown(theirs, 12345, -1)
    done = subprocess.run([CHECKER, "mingw", SELF, SELF, os.path.join(work, "loop")],
                          env=env(PROVER_WINEPREFIX=theirs), capture_output=True, text=True,
                          timeout=120)
    said = done.stdout + done.stderr
    print(said)
    if done.returncode != 1 or not said.startswith("error: mingw: its set-up failed") or \
            "belongs to another user (uid 12345)" not in said:
        fail("another user's prefix: the set-up's error expected")


def prefix(work):
    packages.require("/usr/lib/wine/wine64")
    # A prefix as wine.sh makes one, of a system32 of two files, and
    # setup.files saying so, the way wine.sh lists them; one file then goes.
    wine = os.path.join(work, "wine")
    system32 = os.path.join(wine, "drive_c", "windows", "system32")
    os.makedirs(system32)
    os.makedirs(os.path.join(wine, "home"))
    pathlib.Path(wine, ".wine-prefix").write_text("Made by wine.sh\n")
    pathlib.Path(system32, "kernel32.dll").write_text("a\n")
    pathlib.Path(system32, "ntdll.dll").write_text("b\n")
    version = subprocess.run(["/usr/lib/wine/wine64", "--version"], capture_output=True,
                             text=True).stdout
    pathlib.Path(wine, "setup.version").write_text(version)
    pathlib.Path(wine, "setup.files").write_text("kernel32.dll 2\nntdll.dll 2\n")
    runner = [str(SOURCE / "provers" / "wine.sh"), "--setup"]
    report = os.path.join(work, "report")
    with open(report, "wb") as out:
        result = bounded.run(runner, 20, stdout=out, stderr=subprocess.STDOUT,
                             env=env(PROVER_WINEPREFIX=wine))
    if result.status != 0 or not os.path.exists(os.path.join(system32, "ntdll.dll")):
        fail(f"a whole prefix was not taken as it is: {pathlib.Path(report).read_text()}")
    # With a file gone, it is made again: what it held goes, and wineboot
    # starts, which is ended here, as setup.mingw proves it whole.
    os.unlink(os.path.join(system32, "ntdll.dll"))
    with open(report, "wb") as out:
        bounded.run(runner, 3, stdout=out, stderr=subprocess.STDOUT,
                    env=env(PROVER_WINEPREFIX=wine, COUPLET_GRACE="1"))
    said = pathlib.Path(report).read_text()
    print(said)
    if f"wine's prefix {wine} is not whole: made again" not in said.splitlines():
        fail("a prefix with a file gone was not said to be made again")
    kernel = pathlib.Path(system32, "kernel32.dll")
    if kernel.exists() and kernel.read_bytes() == b"a\n":
        fail("a prefix with a file gone kept what it held")


def locale(work):
    packages.require("localedef")
    # A locale of a decimal comma and nothing else, which localedef makes
    # warning of the categories it leaves out (status 1).
    source = os.path.join(work, "comma")
    pathlib.Path(source).write_text('LC_CTYPE\ncopy "POSIX"\nEND LC_CTYPE\nLC_NUMERIC\n'
                                    'decimal_point ","\nthousands_sep "."\ngrouping 3\n'
                                    'END LC_NUMERIC\n')
    done = subprocess.run(["localedef", "-c", "-i", source, "-f", "UTF-8",
                           os.path.join(work, "comma.UTF-8")], capture_output=True, text=True)
    if done.returncode > 1 or not os.path.isdir(os.path.join(work, "comma.UTF-8")):
        print(done.stdout + done.stderr)
        sys.exit(1)
    done = subprocess.run([CHECKER, "lf", SELF, SELF, os.path.join(work, "loop")],
                          env=env(LOCPATH=work, LC_ALL="comma.UTF-8", PROVER_SETUP_TIMEOUT="0.5",
                                  PROVER_TABLE=str(TESTS / "stand-in-provers")),
                          capture_output=True, text=True, timeout=60)
    print(done.stdout + done.stderr)
    lines = done.stdout.splitlines()
    if done.returncode != 0 or lines[:1] != ["closed: lf"]:
        fail("a decimal comma, PROVER_SETUP_TIMEOUT=0.5: closed expected")
    import re
    if not any(re.fullmatch(r"time: compile [0-9]+\.[0-9][0-9] s, run [0-9]+\.[0-9][0-9] s", line)
               for line in lines):
        fail("a decimal comma: the time not told with a point")


def main(argv):
    cases = {row.case: row for row in table.read(TESTS / "close-loop" / "environment")}
    if len(argv) != 2 or argv[0] not in cases:
        print("usage: environment.py CASE WORK, a CASE of close-loop/environment",
              file=sys.stderr)
        return 2
    lock = work_folder.take(argv[1], "environment.py", 120)  # noqa: F841
    globals()[argv[0]](os.path.realpath(argv[1]))
    if failed:
        return 1
    print(f"passed: {argv[0]}: {cases[argv[0]].shows}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

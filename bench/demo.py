#!/usr/bin/python3 -SB
"""Usage: bench/demo.py [RUNS [REVISION]]

Times the demo as a user runs it, `cmake --workflow --preset demo`
(configure and build included), in a clone of REVISION (HEAD) of this
repository, made in build/bench-demo/: cold, from an empty build/ (so
with a new wine prefix, build/wine of the clone, and new caches), then
warm, everything built. Then each of the demo's rows alone, the checker
with a prover cache and a wine prefix of its own, cold (both new) and
warm (the same again). Then the test workflow's build alone from an empty
build/, the whole test workflow from an empty build/, and its slowest
test as CTest times it. RUNS runs (1, at most 100) of all that, each run's
figures as it ends, then each figure's lowest, median and highest. The
logs and the figures are left in build/bench-demo/.

No schedule of the rows on C cores ends before the slowest row alone, nor
before the sum of the rows alone over C: the larger of the two is the
bound, and demo/bound says how far the demo is from it; ratio-cores says
how much slower a loop of the processor's is, as many at once as there
are cores, than alone, which no schedule makes up for; nor does the test
workflow end before its build and its slowest test. A committed REVISION
is what is timed; what is not committed is not. build/ of this folder and
its caches are not touched.
"""

import os
import pathlib
import shutil
import re
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tools" / "lib"))
import bounded  # noqa: E402
import packages  # noqa: E402

USAGE = "usage: bench/demo.py [RUNS [REVISION]], RUNS a whole number from 1 to 100"
# As a user runs it: none of the checker's settings but the machine's.
SETTINGS = ("PROVER_TABLE", "PROVER_CACHE", "PROVER_WINEPREFIX", "PROVER_TIMEOUT",
            "PROVER_SETUP_TIMEOUT", "PROVER_JOBS")


class Failed(Exception):
    pass


def timed(src, log, argv, env=None):
    """ARGV's seconds, run in the clone SRC with its output in LOG; bounded,
    so that a signal to this ends all of it."""
    with open(log, "w", encoding="utf-8") as file:
        done = bounded.run(argv, None, stdout=file, stderr=subprocess.STDOUT, cwd=src, env=env)
    return done.status, done.seconds


def unwine(prefix):
    """A wine prefix's server lives on a few seconds after its last program,
    and writes into it: it is waited for before the prefix goes."""
    server = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
    if prefix.is_dir() and os.access(server, os.X_OK):
        bounded.run([server, "-w"], 60, env={**os.environ, "WINEPREFIX": str(prefix)},
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(prefix, ignore_errors=True)
    pathlib.Path(f"{prefix}.lock").unlink(missing_ok=True)


def empty_build(src):
    unwine(src / "build" / "wine")
    shutil.rmtree(src / "build", ignore_errors=True)


def rows_of(src):
    """TEXT PROVER EXPECTED of each row of the demo, as it makes them."""
    done = subprocess.run(["cmake", "-P", str(src / "cmake" / "loops.cmake")],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise Failed(f"cannot read the rows of {src}: {done.stderr.strip()}")
    rows = []
    for line in done.stdout.splitlines():
        _, prover, text, expected = line.split("|")
        rows.append((text, prover, expected))
    return rows


def slowest(log):
    """The slowest test of CTest's LOG, and its seconds: CTest's line of each
    test is "N/M Test #K: NAME .... Passed 0.12 sec"."""
    cases = [(float(m.group(2)), m.group(1)) for m in re.finditer(
        r"^ *[0-9]+/[0-9]+ +Test +#[0-9]+: (\S+) .* ([0-9.]+) sec$",
        pathlib.Path(log).read_text(errors="replace"), re.M)]
    return max(cases) if cases else (0.0, "(none timed)")


SPIN = "n = 0\nfor i in range(4000000):\n    n += i\n"


def busy_cores(cores):
    """How much slower a loop of the processor's runs when CORES of it run
    at once than alone: the median of each, its ratio. Rows side by side
    share what a machine of virtual cores gives them, and the bound takes
    each row's time alone."""
    def spin(at_once):
        began = [(subprocess.Popen([sys.executable, "-SB", "-c", SPIN]), time.monotonic())
                 for _ in range(at_once)]
        took = []
        for process, start in began:
            process.wait()
            took.append(time.monotonic() - start)
        return took
    alone = statistics.median(t for _ in range(3) for t in spin(1))
    return statistics.median(spin(cores)) / alone


def one_run(src, work, run, rows, cores):
    figures = {"ratio-cores": busy_cores(cores)}
    env = {k: v for k, v in os.environ.items() if k not in SETTINGS}
    empty_build(src)
    for state in ("cold", "warm"):
        status, figures[f"demo-{state}"] = timed(src, work / f"demo-{state}.{run}.log",
                                                 ["cmake", "--workflow", "--preset", "demo"], env)
        if status != 0:
            raise Failed(f"the demo failed, {state}: see {work}/demo-{state}.{run}.log")
    # Each row alone, in a folder, cache and wine prefix of its own.
    alone = work / f"alone.{run}"
    alone.mkdir()
    took = {"cold": [], "warm": []}
    demo = src / "build" / "demo"
    # The checker of the revision timed.
    checker = (["tools/close-loop.py"] if (src / "tools" / "close-loop.py").exists()
               else ["sh", "tools/close-loop.sh"])
    for text, prover, expected in rows:
        row = alone / f"{text}.{prover}"
        row_env = {**env, "PROVER_CACHE": f"{row}.cache", "PROVER_WINEPREFIX": f"{row}.wine"}
        for state in ("cold", "warm"):
            status, seconds = timed(src, f"{row}.{state}.log",
                                    [*checker, prover, str(demo / text),
                                     str(demo / expected), str(row)], row_env)
            if status != 0:
                raise Failed(f"{text} {prover} alone, {state}: not closed: see {row}.{state}.log")
            took[state].append((seconds, f"{text} {prover}"))
        # A wine prefix is large: only the figures are kept.
        unwine(pathlib.Path(f"{row}.wine"))
        shutil.rmtree(row, ignore_errors=True)
        shutil.rmtree(f"{row}.cache", ignore_errors=True)
    shutil.rmtree(alone)
    # The test workflow's build alone, from an empty build/, then the whole
    # workflow from an empty build/ again.
    empty_build(src)
    status, figures["test-build"] = timed(
        src, work / f"test-build.{run}.log",
        ["sh", "-c", "cmake --preset test && cmake --build --preset test"], env)
    if status != 0:
        raise Failed(f"the test workflow's build failed: see {work}/test-build.{run}.log")
    empty_build(src)
    status, figures["test-cold"] = timed(src, work / f"test-cold.{run}.log",
                                         ["cmake", "--workflow", "--preset", "test"], env)
    figures["test-slowest"], slowest_test = slowest(work / f"test-cold.{run}.log")

    print(f"run {run}:")
    print(f"  a loop of the processor's, {cores} at once, takes {figures['ratio-cores']:.2f} "
          "times as long as alone")
    for state in ("cold", "warm"):
        total = sum(s for s, _ in took[state])
        most, which = max(took[state])
        bound = max(total / cores, most)
        figures[f"bound-{state}"] = bound
        figures[f"ratio-{state}"] = figures[f"demo-{state}"] / bound
        print(f"  demo {state} {figures[f'demo-{state}']:.1f} s; rows alone {state}: sum "
              f"{total:.1f} s, over {cores} cores {total / cores:.1f} s, slowest {most:.1f} s "
              f"({which}); bound {bound:.1f} s; demo/bound {figures[f'ratio-{state}']:.2f}")
    # No schedule of the tests ends before the build and the slowest.
    bound = figures["test-build"] + figures["test-slowest"]
    figures["bound-tests"] = bound
    figures["ratio-tests"] = figures["test-cold"] / bound
    print(f"  tests cold {figures['test-cold']:.1f} s (status {status}); their build alone "
          f"{figures['test-build']:.1f} s, slowest test {figures['test-slowest']:.1f} s "
          f"({slowest_test}); bound {bound:.1f} s; tests/bound {figures['ratio-tests']:.2f}",
          flush=True)
    return figures


def main(argv):
    if len(argv) > 2 or (argv and not (argv[0].isdigit() and 1 <= int(argv[0]) <= 100)):
        print(USAGE, file=sys.stderr)
        return 2
    runs = int(argv[0]) if argv else 1
    revision = argv[1] if len(argv) > 1 else "HEAD"
    bounded.on_signals()
    for tool in ("git", "cmake", "ninja"):
        missing = packages.need(tool)
        if missing:
            print(missing[0], file=sys.stderr)
            return 1
    found = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--verify", "--quiet",
                            f"{revision}^{{commit}}"], capture_output=True, text=True)
    if found.returncode != 0:
        print(f"bench/demo.py: {revision}: no such commit in {ROOT}", file=sys.stderr)
        return 1
    commit = found.stdout.strip()
    work = ROOT / "build" / "bench-demo"
    src = work / "source"
    # The folder is this tool's, by its mark; anything else there is left.
    mark = work / ".work-folder"
    if work.exists() and any(work.iterdir()) and not mark.is_file():
        print(f"bench/demo.py: {work} holds files, and no mark of its own: left as it is",
              file=sys.stderr)
        return 1
    try:
        if work.exists():
            empty_build(src)
            shutil.rmtree(work)
        work.mkdir(parents=True)
        mark.touch()
        for argv_ in (["git", "clone", "--quiet", "--no-checkout", "--", str(ROOT), str(src)],
                      ["git", "-C", str(src), "checkout", "--quiet", "--detach", commit]):
            if subprocess.run(argv_).returncode != 0:
                raise Failed(f"cannot clone {commit} of {ROOT} into {src}")
        cores = len(os.sched_getaffinity(0))
        rows = rows_of(src)
        print(f"bench/demo.py: {runs} run(s) of {commit} on {cores} cores, {len(rows)} rows, "
              f"in {work}", flush=True)
        figures = [one_run(src, work, run, rows, cores) for run in range(1, runs + 1)]
    except bounded.Stopped as stopped:
        empty_build(src)
        print("bench/demo.py: interrupted", file=sys.stderr)
        return stopped.status
    except Failed as failed:
        print(f"bench/demo.py: {failed}", file=sys.stderr)
        return 1
    # The clone's build holds a wine prefix of 700 MB: only the logs and the
    # figures are kept.
    empty_build(src)
    print(f"\n{runs} run(s) on {cores} cores: lowest, median, highest")
    for name in figures[0]:
        values = sorted(f[name] for f in figures)
        unit = "" if name.startswith("ratio") else " s"
        print(f"  {name:<18} {values[0]:7.2f}{unit} {statistics.median(values):7.2f}{unit} "
              f"{values[-1]:7.2f}{unit}")
    print("targets, on a 15-core machine: demo/bound at most 1.2 warm, and the demo no "
          "slower cold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

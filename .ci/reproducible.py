#!/usr/bin/python3 -B
"""Usage: reproducible.py SOURCE WORK

Clones the last commit of SOURCE into two folders of WORK, runs in each,
both at once, with SOURCE_DATE_EPOCH unset, every workflow preset that
has a package step, step by step as CI does (workflow.py), and requires
each file that those builds name in their package-files to be the same
bytes twice. The cross workflows build for the CPU that COUPLET_CPU
names; where it is unset, they are left out, and a line says so. WORK is
emptied first where it is a folder that this made (it holds the mark
.reproducible), and refused where it holds anything else. INT, TERM or
HUP ends both builds, and then this, with 130, 143 or 129.
"""

import filecmp
import os
import pathlib
import queue
import shutil
import subprocess
import sys

CI = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(CI.parent / "tools" / "lib"))
import bounded  # noqa: E402
import packages  # noqa: E402
import presets  # noqa: E402
import side  # noqa: E402

MARK = ".reproducible"


def say(line):
    print(f"reproducible: {line}", flush=True)


def git(*argv):
    return subprocess.run(["git", *argv], capture_output=True, text=True, check=False)


def build(source, copy):
    """In a process of its own: clones SOURCE into COPY, and makes the
    packages there."""
    side.watch()
    try:
        if bounded.run(["git", "clone", "-q", "--", source, copy], None).status != 0:
            return 1
        trees = presets.package_trees(pathlib.Path(copy) / "CMakePresets.json")
        if not trees:
            say("no workflow makes a package")
            return 1
        import workflow
        for name, _ in trees:
            if workflow.run(copy, name) != 0:
                return 1
    except bounded.Stopped as stop:
        return stop.status
    except presets.PresetsError as error:
        say(str(error))
        return 1
    say("built")
    return 0


def fresh(work):
    """WORK, emptied, with its mark; None where it is someone else's."""
    if work.is_symlink() or (work.exists() and not work.is_dir()):
        say(f"{work} is not a folder: left as it is")
        return None
    if work.is_dir() and any(work.iterdir()) and not (work / MARK).exists():
        say(f"{work} holds files that this did not make (no {MARK}): left as it is")
        return None
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    (work / MARK).write_text("Made by .ci/reproducible.py, which empties this folder.\n")
    return work


def main(argv):
    if argv[:1] == ["--build"] and len(argv) == 3:
        return build(argv[1], argv[2])
    if len(argv) != 2:
        print("usage: reproducible.py SOURCE WORK", file=sys.stderr)
        return 2
    packages.require("git")
    source = pathlib.Path(argv[0]).absolute()
    if not source.is_dir():
        say(f"{source} is not a folder: give it the folder of a git checkout")
        return 1
    if git("-C", str(source), "rev-parse", "--git-dir").returncode != 0:
        say(f"{source} is not a git checkout: give it the folder of one")
        return 1
    commit = git("-C", str(source), "rev-parse", "--short", "--verify", "-q", "HEAD")
    if commit.returncode != 0:
        say(f"{source} has no commit to build")
        return 1
    os.environ.pop("SOURCE_DATE_EPOCH", None)
    work = fresh(pathlib.Path(argv[1]).absolute())
    if work is None:
        return 1
    # Folders of different depth and name, so no path can hide in the
    # bytes; the second holds a space, which every path of these
    # workflows must take.
    copies = [work / "a", work / "b" / "else where"]
    logs = [work / "a.log", work / "b.log"]
    (work / "b").mkdir()
    say(f"building the packages in {copies[0]} and in {copies[1]}, their logs in "
        f"{logs[0]} and {logs[1]}")
    ended = queue.Queue()
    builds = side.Side()
    try:
        for copy, log in zip(copies, logs):
            builds.start([sys.executable, "-B", str(CI / "reproducible.py"), "--build", str(source),
                          str(copy)], log, lambda result, log=log: ended.put((log, result)))
        results = dict(ended.get() for _ in copies)
    finally:
        builds.stop()
    failed = False
    for copy, log in zip(copies, logs):
        if results[log].status != 0:
            say(f"the build in {copy} failed: its log, {log}:")
            sys.stdout.write(log.read_text(errors="replace"))
            failed = True
    if failed:
        return 1
    count = 0
    for name, tree in presets.package_trees(copies[0] / "CMakePresets.json"):
        files = (copies[0] / tree / "package-files").read_text().split()
        if not files:
            say(f"{name}: its build names no package file")
            return 1
        for file in files:
            one, other = copies[0] / tree / file, copies[1] / tree / file
            if not filecmp.cmp(one, other, shallow=False):
                say(f"{one} and {other} differ")
                failed = True
            count += 1
    if failed:
        return 1
    say(f"{commit.stdout.strip()} made the same {count} package files twice")
    return 0


if __name__ == "__main__":
    bounded.on_signals()
    try:
        sys.exit(main(sys.argv[1:]))
    except bounded.Stopped as stop:
        say(f"interrupted ({stop})")
        sys.exit(stop.status)

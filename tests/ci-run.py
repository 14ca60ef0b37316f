#!/usr/bin/python3 -B
"""Usage: ci-run.py WORK

.ci/run's driver (.ci/ci.py), its jobs side by side, in a tree of its own
in the folder WORK (a path with a space): this .ci/ and tools/lib/ beside
workflows of the tree's own, stand-ins for the install, the lint and the
reproducibility check, and a cross CPU. In each case below,
FIXTURE_FAILS names the workflow whose test fails, and FIXTURE_HANGS the
one whose test hangs until the driver is sent a signal:
- every job passes: status 0, a line for each, and none of a job's lines;
  those that run every test (test, test-clang, sanitize) one at a time,
  each holding a lock that the others' tests would find taken;
- two workflows fail, one at a time or four: status 1, each named, with
  the lines of its failing step, apart from the other's, and not those of
  the steps that passed; the others still run, and pass;
- test-clang fails: the lint, which waits for it, never runs, which fails
  CI too;
- the test job is the README's test command as printed: a README that
  shows another fails it (readme), and so does a test workflow that ends
  with status 0 but whose CTest never says that every test passed
  (no-tests: it has none);
- a job that writes into the source tree, outside build/, fails CI, and
  only what it wrote is named (writes: a tree of git's);
- a signal (INT, TERM) while a test hangs ends every job, the test with
  them, and the driver with 130 or 143 (HUP is the same handler's,
  tools/lib/bounded.py's).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

import cases

import provers

CASES = """
# case         | fails    | hangs | jobs | status | passed
pass           | -        | -     | 4    | 0      | test test-clang sanitize cross-{other} lint reproducible-{other}
sanitize       | sanitize | -     | 4    | 1      | test test-clang cross-{other} lint reproducible-{other}
cross          | cross    | -     | 4    | 1      | test test-clang sanitize lint reproducible-{other}
cross-1        | cross    | -     | 1    | 1      | test test-clang sanitize lint reproducible-{other}
test-clang     | test-clang | -   | 4    | 1      | test sanitize cross-{other} reproducible-{other}
readme         | -        | -     | 4    | 1      | test-clang sanitize cross-{other} lint reproducible-{other}
no-tests       | -        | -     | 4    | 1      | test-clang sanitize cross-{other} lint reproducible-{other}
writes         | -        | -     | 4    | 1      | test test-clang sanitize cross-{other} lint reproducible-{other}
int            | -        | test  | 4    | 130    | -
term           | -        | test  | 4    | 143    | -
"""
SIGNALS = {"int": signal.SIGINT, "term": signal.SIGTERM}
FIXTURE = """cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
if(NOT (DEFINED ENV{FIXTURE_NO_TESTS} AND PRESET STREQUAL "test"))
  add_test(NAME fine COMMAND sh -c "echo the fine test ran")
endif()
if(FIXTURE_FAILS STREQUAL PRESET)
  add_test(NAME broken COMMAND sh -c "echo the broken test of ${PRESET} fails; exit 1")
endif()
# Those that run every test run one at a time: each holds a lock a while.
if(DEFINED ENV{FIXTURE_ALONE} AND PRESET MATCHES "^(test|test-clang|sanitize)$")
  add_test(NAME alone COMMAND flock -n "${CMAKE_SOURCE_DIR}/alone.lock" sleep 0.3)
endif()
if(DEFINED ENV{FIXTURE_WRITES} AND PRESET STREQUAL "test")
  add_test(NAME writes COMMAND sh -c "echo stray >'${CMAKE_SOURCE_DIR}/stray file'")
endif()
if(FIXTURE_HANGS STREQUAL PRESET)
  add_test(NAME hangs COMMAND sh -c "echo $$ >'${CMAKE_SOURCE_DIR}/hangs.pid'; exec sleep 600")
endif()
"""
PRESETS = ("test", "test-clang", "sanitize", "cross", "demo")
README = """# The tree

    cmake --workflow --preset {preset}    # build everything and run every test
"""
REPRODUCIBLE = """def main(argv):
    print("the reproducibility check ran")
    return 0
"""


def presets_json():
    configure = [{"name": "_base", "hidden": True, "generator": "Ninja",
                  "binaryDir": "${sourceDir}/build/${presetName}",
                  "cacheVariables": {"FIXTURE_FAILS": "$env{FIXTURE_FAILS}",
                                     "FIXTURE_HANGS": "$env{FIXTURE_HANGS}"}}]
    for name in PRESETS:
        preset = {"name": name, "inherits": "_base", "cacheVariables": {"PRESET": name}}
        if name == "cross":
            preset["binaryDir"] = "${sourceDir}/build/cross-$env{COUPLET_CPU}"
        configure.append(preset)
    import json
    return json.dumps({
        "version": 6, "configurePresets": configure,
        "buildPresets": [{"name": n, "configurePreset": n} for n in PRESETS],
        "testPresets": [{"name": n, "configurePreset": n, "output": {"outputOnFailure": True}}
                        for n in PRESETS],
        "workflowPresets": [{"name": n, "steps": [{"type": t, "name": n}
                                                  for t in ("configure", "build", "test")]}
                            for n in PRESETS]}, indent=1)


def alive(pid):
    """Whether PID runs: one that has ended and waits to be reaped does not."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def main(argv):
    if len(argv) != 1:
        print("usage: ci-run.py WORK", file=sys.stderr)
        return 2
    cases.need("cmake", "ctest", "ninja", "dpkg", "flock", "git")
    work = cases.work(argv[0])
    fail = cases.Failures("ci-run")
    tree = work / "the tree"
    (tree / "tools").mkdir(parents=True)
    (tree / "cmake").mkdir()
    shutil.copytree(cases.SOURCE / ".ci", tree / ".ci",
                    ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copytree(cases.TOOLS / "lib", tree / "tools" / "lib",
                    ignore=shutil.ignore_patterns("__pycache__"))
    cases.stand_in(tree / "tools" / "install.sh", 'echo "install: every package is installed"\n')
    cases.stand_in(tree / "tools" / "lint.sh", 'echo "the lint ran"\n')
    (tree / ".ci" / "reproducible.py").write_text(REPRODUCIBLE)
    native = provers.native_cpu()
    other = "riscv64" if native == "arm64" else "arm64"
    (tree / "cmake" / "cpus").write_text(
        f"# arch | qemu | compiler | links\n{native} | qemu | g++ | -\n{other} | qemu | g++ | -\n")
    (tree / "CMakeLists.txt").write_text(FIXTURE)
    (tree / "README.md").write_text(README.format(preset="test"))
    (tree / "CMakePresets.json").write_text(presets_json())
    # Each case in a copy of the tree, all at once.
    runs = []
    for case in cases.cases(CASES, "ci-run.py"):
        copy = work / f"the tree of {case.case}"
        shutil.copytree(tree, copy)
        if case.case == "readme":
            (copy / "README.md").write_text(README.format(preset="tests"))
        if case.case == "writes":
            # A tree of git's, a file of which is untracked already.
            (copy / "mine").write_text("the user's\n")
            for git in (["init", "-q"], ["add", "--", ".ci", "tools", "cmake", "CMakeLists.txt",
                                          "README.md", "CMakePresets.json"],
                        ["-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "t"]):
                subprocess.run(["git", "-C", str(copy), *git], check=True,
                               stdout=subprocess.DEVNULL)
        env = cases.environment(CI="true", CI_JOBS=case.jobs,
                                FIXTURE_ALONE="yes" if case.case == "pass" else None,
                                FIXTURE_NO_TESTS="yes" if case.case == "no-tests" else None,
                                FIXTURE_WRITES="yes" if case.case == "writes" else None,
                                FIXTURE_FAILS="" if case.fails == "-" else case.fails,
                                FIXTURE_HANGS="" if case.hangs == "-" else case.hangs)
        with open(work / f"{case.case}.out", "w") as out:
            runs.append((case, copy, subprocess.Popen(
                ["sh", str(copy / ".ci" / "run")], stdin=subprocess.DEVNULL, stdout=out,
                stderr=subprocess.STDOUT, env=env, start_new_session=True)))
    for case, copy, run in runs:
        if case.case not in SIGNALS:
            continue
        pid_file = copy / "hangs.pid"
        for _ in range(600):
            if pid_file.exists() and pid_file.read_text().strip():
                break
            time.sleep(0.1)
        else:
            fail(f"{case.case}: the test that hangs never started")
        run.send_signal(SIGNALS[case.case])
    for case, copy, run in runs:
        tree = copy
        pid_file = copy / "hangs.pid"
        try:
            run.wait(timeout=60 if case.case in SIGNALS else 300)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
            fail(f"{case.case}: .ci/run did not end: {(work / f'{case.case}.out').read_text()}")
            continue
        out = (work / f"{case.case}.out").read_text()
        status = run.returncode
        if status != int(case.status):
            fail(f"{case.case}: status {status}, not {case.status}: {out}")
        if case.case in SIGNALS:
            pid = pid_file.read_text().strip() if pid_file.exists() else ""
            if pid and alive(int(pid)):
                fail(f"{case.case}: the test that hangs, {pid}, still runs")
                os.kill(int(pid), signal.SIGKILL)
            name = signal.Signals(SIGNALS[case.case]).name
            if f"ci: interrupted ({name})" not in out:
                fail(f"{case.case}: not said that it was interrupted: {out}")
            continue
        passed = case.passed.format(other=other).split()
        for name in passed:
            if not re.search(rf"^ci: passed: {re.escape(name)}, [0-9.]+ s$", out, re.M):
                fail(f"{case.case}: {name} passed without a line that says so: {out}")
        all_jobs = 6
        if f"ci: {len(passed)} passed, {all_jobs - len(passed)} failed" not in out:
            fail(f"{case.case}: not {len(passed)} passed, {all_jobs - len(passed)} failed: {out}")
        if re.search(r"^ci: [a-z]+: demo,", out, re.M):
            fail(f"{case.case}: the demo, which CI leaves out, ran: {out}")
        if "the fine test ran" in out:
            fail(f"{case.case}: a job that passed showed its lines: {out}")
        if case.fails in ("sanitize", "cross"):
            name = case.fails if case.fails != "cross" else f"cross-{other}"
            block = re.search(rf"^ci: failed: {re.escape(name)}, after .*?"
                              rf"^ci: failed: {re.escape(name)} \(above\)$", out, re.M | re.S)
            if not block:
                fail(f"{case.case}: {name} failed without its lines: {out}")
                continue
            lines = block.group(0).splitlines()
            for want in (f"the broken test of {case.fails} fails",
                         f"step 3 of 3, test preset \"{case.fails}\"",
                         f"workflow.py: failed: workflow \"{case.fails}\""):
                if want not in block.group(0):
                    fail(f"{case.case}: the lines of its failing step have no \"{want}\"")
            if re.search(r"step [12] of 3", block.group(0)):
                fail(f"{case.case}: the lines of the steps that passed are shown too")
            if any(not line.startswith("  | ") for line in lines[1:-1]):
                fail(f"{case.case}: its lines are mixed with others: {out}")
        said = {"readme": "shows no command cmake --workflow --preset test, which CI runs",
                "writes": "ci: the jobs wrote into the source tree, where only build/ is "
                          "theirs: stray file\n",
                "no-tests": "ended with status 0, but CTest never said that every test passed"}
        if case.case in said and said[case.case] not in out:
            fail(f"{case.case}: the test job failed without \"{said[case.case]}\": {out}")
        if case.fails == "test-clang":
            if ("ci: lint: never ran, as test-clang failed" not in out
                    or (tree / "build" / "ci" / "lint.log").exists()):
                fail(f"{case.case}: the lint, which waits for test-clang, is not named as never "
                     f"run: {out}")
    fail.end(".ci/run runs its jobs side by side, fails with each failing one's step and "
             "lines, and ends them all on a signal")


sys.exit(main(sys.argv[1:]))

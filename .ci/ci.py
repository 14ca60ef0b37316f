#!/usr/bin/python3 -B
"""Usage: ci.py (as .ci/run runs it, once the packages are installed)

Checks every build, each once, side by side: every workflow preset is a
build that CI checks, with a build tree of its own (presets.py holds them
to build/NAME), and each job runs one workflow step by step
(workflow.py), its output in a log of build/ci/; but the test workflow
runs as the README's test command, cmake --workflow --preset test, as a
user types it, and has passed only when CTest says that every test did.
Only the demo is left out: the test workflow proves the same texts with the same provers. The
cross workflows, which take their CPU from COUPLET_CPU, run for each CPU
of cmake/cpus but this machine's, each CPU's in a build tree of its own:
a row is all that a CPU takes, and its .deb is checked too. The lint
reads the build of test-clang, so it follows it, and runs only once that
has passed; the reproducibility check (reproducible.py) clones the last
commit twice and makes the packages in each, those of one CPU of the
cross ones, the first of cmake/cpus but this machine's: every CPU's are
made by the same steps.

As many jobs run at a time as CI_JOBS says (4), and one at a time of
those that run every test (test, test-clang, sanitize): each of those
runs 16 tests at once on its own, and two of them side by side make the
tests' time limits too tight. The native one, as a user runs it, first;
the longest of the rest, the reproducibility check, beside it from the
start; the others in the order of CMakePresets.json. A job that fails
ends none of the others. Each job's own status is its verdict: its line,
and on a failure the lines of its failing step; a job that never ran has
failed too. INT, TERM or HUP ends every job (side.py), and then this,
with 130, 143 or 129.
"""

import dataclasses
import os
import pathlib
import queue
import re
import shutil
import subprocess
import sys
import time

CI = pathlib.Path(__file__).resolve().parent
SOURCE = CI.parent
sys.path.insert(0, str(SOURCE / "tools" / "lib"))
import bounded  # noqa: E402
import presets  # noqa: E402
import provers  # noqa: E402
import side  # noqa: E402
import table  # noqa: E402

# The most lines of a failing step that its job shows; its log has all.
SHOWN = 300
# The tests that run every test, one at a time.
TESTS = ("test", "test-clang", "sanitize")


@dataclasses.dataclass
class Job:
    name: str
    kind: str  # a workflow preset, lint or reproducible
    cpu: str = ""
    after: str = ""  # a job that must pass first
    status: int = None
    seconds: float = 0.0

    def argv(self):
        return [sys.executable, "-B", str(CI / "ci.py"), "--job", self.kind, self.cpu]


def jobs(workflows, cross, first):
    made = [Job("test", "test"), Job(f"reproducible-{first}", "reproducible", first)]
    for workflow in workflows:
        if workflow in ("test", "demo"):
            continue
        if workflow in ("cross", "package-cross"):
            made += [Job(f"{workflow}-{cpu}", workflow, cpu) for cpu in cross]
        else:
            made.append(Job(workflow, workflow))
    made.append(Job("lint", "lint", after="test-clang"))
    return made


# The README's test command, as a user types it. cmake --workflow of CMake
# 3.25 can exit 0 when one of its steps was killed, so its status alone is
# no verdict: CTest's closing line, that every test passed, must be there
# too.
README_TEST = "cmake --workflow --preset test"
ALL_PASSED = re.compile(r"^100% tests passed, 0 tests failed out of [1-9][0-9]*$", re.M)


def readme_test():
    """The README's test command, run as printed: 0 when it passed."""
    readme = SOURCE / "README.md"
    try:
        shown = [line.split("#")[0].strip() for line in readme.read_text().splitlines()
                 if line.startswith("    ")]
    except (OSError, UnicodeDecodeError) as error:
        print(f"ci: cannot read {readme}: {error}", flush=True)
        return 1
    if README_TEST not in shown:
        print(f"ci: {readme} shows no command {README_TEST}, which CI runs as its test "
              "command: the two must agree", flush=True)
        return 1
    print(f"Running the README's test command, {README_TEST}", flush=True)
    output = SOURCE / "build" / "ci" / "test.output"
    with open(output, "w+", errors="replace") as out:
        status = bounded.run(README_TEST.split(), None, cwd=SOURCE, stdout=out,
                             stderr=subprocess.STDOUT).status
        out.seek(0)
        said = out.read()
    sys.stdout.write(said)
    if status != 0:
        print(f"ci: {README_TEST} failed, with status {status}", flush=True)
        return 1
    if not ALL_PASSED.search(said):
        print(f"ci: {README_TEST} ended with status 0, but CTest never said that every test "
              "passed", flush=True)
        return 1
    return 0


def failing_lines(log):
    """The lines of the failing step: from the last line that starts one."""
    lines = log.read_text(errors="replace").splitlines()
    starts = [k for k, line in enumerate(lines)
              if line.startswith(('Running workflow "', "Running the lint",
                                  "Running the README's"))]
    return lines[starts[-1] if starts else 0:]


def said(job, logs):
    """The job's verdict, in its lines."""
    if job.status == 0:
        return f"ci: passed: {job.name}, {job.seconds:.1f} s\n"
    log = logs / f"{job.name}.log"
    lines = failing_lines(log)
    shown = "" if len(lines) <= SHOWN else f", the last {SHOWN} of {len(lines)}"
    text = (f"ci: failed: {job.name}, after {job.seconds:.1f} s, with status {job.status}; "
            f"the lines of its failing step{shown}, of {log}:\n")
    text += "".join(f"  | {line}\n" for line in lines[-SHOWN:])
    return text + f"ci: failed: {job.name} (above)\n"


def run_jobs(made, at_once, logs):
    """Runs the jobs of MADE, AT_ONCE at a time, and says each verdict as
    it comes."""
    ended = queue.Queue()
    runs = side.Side()
    waiting = list(made)
    running = []
    try:
        while waiting or running:
            for job in list(waiting):
                if len(running) >= at_once:
                    break
                after = next((other for other in made if other.name == job.after), None)
                if after and after.status is None:
                    continue
                if after and after.status != 0:
                    waiting.remove(job)
                    continue
                if job.kind in TESTS and any(other.kind in TESTS for other in running):
                    continue
                waiting.remove(job)
                running.append(job)
                env = dict(os.environ)
                if job.cpu:
                    env["COUPLET_CPU"] = job.cpu
                began = time.monotonic()
                runs.start(job.argv(), logs / f"{job.name}.log",
                           lambda result, job=job, began=began: ended.put((job, result, began)),
                           env=env, cwd=SOURCE)
            if not running:
                break
            job, result, began = ended.get()
            running.remove(job)
            job.status, job.seconds = result.status, time.monotonic() - began
            sys.stdout.write(said(job, logs))
            sys.stdout.flush()
    finally:
        runs.stop()


def job_main(kind, cpu):
    """One job, in its own process, its output its log's."""
    side.watch()
    try:
        if kind == "reproducible":
            import reproducible
            return reproducible.main([str(SOURCE), str(SOURCE / "build" / "reproducible")])
        if kind == "lint":
            print("Running the lint, tools/lint.sh build/test-clang", flush=True)
            return bounded.run([str(SOURCE / "tools" / "lint.sh"), "build/test-clang"], None,
                               cwd=SOURCE).status
        if kind == "test":
            return readme_test()
        import workflow
        return workflow.run(SOURCE, kind, f" for COUPLET_CPU={cpu}" if cpu else "")
    except bounded.Stopped as stop:
        return stop.status


def strays():
    """What git neither tracks nor has committed in the source tree, but
    build/, each file or folder once; None where git cannot tell (no git,
    or a tree that is not git's)."""
    try:
        done = subprocess.run(["git", "-C", str(SOURCE), "status", "--porcelain", "-z",
                               "--ignored=matching"], capture_output=True, timeout=120)
    except (OSError, subprocess.TimeoutExpired):
        return None
    if done.returncode != 0:
        return None
    entries = done.stdout.decode("utf-8", "replace").split("\0")
    return {entry[3:] for entry in entries if entry[3:] and not entry[3:].startswith("build/")}


def main(argv):
    bounded.on_signals()
    if argv[:1] == ["--job"] and len(argv) == 3:
        return job_main(argv[1], argv[2])
    if argv:
        print("usage: ci.py", file=sys.stderr)
        return 2
    # Every package is installed, so a test that would skip for want of
    # one fails instead.
    os.environ["CI"] = "true"
    at_once = os.environ.get("CI_JOBS", "4")
    if not re.fullmatch(r"[1-9][0-9]?", at_once):
        print(f"ci: CI_JOBS={at_once}: a whole number of jobs at a time, from 1 to 99",
              file=sys.stderr)
        return 2
    native = provers.native_cpu()
    if not native:
        print("ci: dpkg names no CPU for this machine", file=sys.stderr)
        return 1
    try:
        cpus = [row.arch for row in table.read(provers.CPUS)]
        workflows = presets.workflows(SOURCE / "CMakePresets.json")
    except (table.TableError, presets.PresetsError) as error:
        print(f"ci: {error}", file=sys.stderr)
        return 1
    for cpu in cpus:
        if not re.fullmatch(r"[a-z0-9]+", cpu):
            print(f"ci: {provers.CPUS}: {cpu}: a CPU is named in small letters and digits",
                  file=sys.stderr)
            return 1
    cross = [cpu for cpu in cpus if cpu != native]
    if not cross:
        print(f"ci: {provers.CPUS} has no CPU but {native}", file=sys.stderr)
        return 1
    logs = SOURCE / "build" / "ci"
    shutil.rmtree(logs, ignore_errors=True)
    logs.mkdir(parents=True)
    made = jobs(workflows, cross, cross[0])
    print(f"ci: {len(made)} jobs, {at_once} at a time, their logs in {logs}", flush=True)
    before = strays()
    try:
        run_jobs(made, int(at_once), logs)
    except bounded.Stopped as stop:
        print(f"ci: interrupted ({stop})", file=sys.stderr)
        return stop.status
    # A job writes in build/ alone: the source tree is the user's.
    after = strays()
    written = sorted(after - before) if before is not None and after is not None else []
    failed = [job for job in made if job.status != 0]
    for job in made:
        if job.status is None:
            print(f"ci: {job.name}: never ran, as {job.after} failed")
    print(f"ci: {len(made) - len(failed)} passed, {len(failed)} failed")
    if written:
        print(f"ci: the jobs wrote into the source tree, where only build/ is theirs: "
              f"{' '.join(written)}", file=sys.stderr)
    if failed:
        print(f"ci: failed: {' '.join(job.name for job in failed)}", file=sys.stderr)
    if failed or written:
        return 1
    print("ci: every workflow, the lint and the reproducibility check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

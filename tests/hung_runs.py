#!/usr/bin/python3 -B
"""Usage: hung_runs.py PROGRAM EXPECTED WORK

A run of a program that never ends is stopped at its limit, and its test
fails saying so, as under an emulator whose program spins before its
first system call. same_text.cmake and output_faults.sh, each running
PROGRAM (whose text is EXPECTED) with a stand-in emulator that never ends
and LIMIT=1, must fail with "did not end within 1 s" before an outer
bound of 60 s, and leave no run of the stand-in behind. The work is done
in the folder WORK.
"""

import os
import pathlib
import signal
import subprocess
import sys

TESTS = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(TESTS.parent / "tools" / "lib"))

import bounded  # noqa: E402
import work_folder  # noqa: E402


def main(argv):
    if len(argv) != 3:
        print("usage: hung_runs.py PROGRAM EXPECTED WORK", file=sys.stderr)
        return 2
    program, expected, work = argv
    lock = work_folder.take(work, "hung_runs.py", 120)  # noqa: F841
    work = os.path.realpath(work)
    # The stand-in emulator: notes its process, then sleeps on in its place.
    spin = os.path.join(work, "spin")
    pathlib.Path(spin).write_text('#!/bin/sh\necho $$ >>"$SPUN"\nexec sleep 600\n')
    os.chmod(spin, 0o755)
    spun = os.path.join(work, "spun")
    env = {**os.environ, "SPUN": spun, "LIMIT": "1", "RUNNER": spin}
    failed = False
    checks = {
        "same_text.cmake": ["cmake", "-D", f"PROGRAM={program}", "-D", f"RUNNER={spin}",
                            "-D", f"EXPECTED={expected}", "-D", f"OUT={work}/out", "-D", "LIMIT=1",
                            "-P", str(TESTS / "same_text.cmake")],
        "output_faults.sh": [str(TESTS / "output_faults.sh"), program, os.path.basename(program),
                             expected],
    }
    for what, command in checks.items():
        pathlib.Path(spun).write_text("")
        out = os.path.join(work, "out.log")
        with open(out, "wb") as log:
            result = bounded.run(command, 60, stdout=log, stderr=subprocess.STDOUT, env=env)
        said = " ".join(pathlib.Path(out).read_text(errors="replace").split())
        if result.status == 0:
            print(f"{what}: passed with a run that never ends")
            failed = True
        elif result.timed_out:
            print(f"{what}: not ended by its own limit, but by the outer 60 s")
            failed = True
        # CMake wraps a long message: its words are compared, one space apart.
        elif "did not end within 1 s" not in said:
            print(f"{what}: failed, but not saying that the run did not end: {said}")
            failed = True
        pids = pathlib.Path(spun).read_text().split()
        if not pids:
            print(f"{what}: the stand-in emulator never ran")
            failed = True
        for pid in pids:
            try:
                os.kill(int(pid), 0)
            except ProcessLookupError:
                continue
            print(f"{what}: the stand-in emulator {pid} still runs")
            os.kill(int(pid), signal.SIGKILL)
            failed = True
    if failed:
        return 1
    print("hung-runs: each run that never ends is stopped at its limit, and its test fails "
          "saying so")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

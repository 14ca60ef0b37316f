#!/usr/bin/python3 -B
"""Usage: install-cost.py WORK

bench/install-cost.py, without a real run (that is a benchmark of
minutes): what it refuses, with status 2 and WORK left as it was (no
folder, a file, a link, a kind that tools/install.sh does not take); and,
as root, with a stand-in debootstrap in the folder WORK (a path with a
space): one that fails, and one that mounts a folder in its target and
waits, ended by TERM. Each time the run's own folder is gone, and what
was in WORK before is still there; no mount is left in WORK and no
process of the stand-in's.
"""

import os
import signal
import subprocess
import sys
import time

import cases

BENCH = cases.SOURCE / "bench" / "install-cost.py"
REFUSED = """
# case   | given                | says
none     | -                    | usage: bench/install-cost.py WORK [KIND...]
empty    | ''                   | usage: bench/install-cost.py WORK [KIND...]
file     | {work}/a file        | is not a folder
link     | {work}/a link        | is not a folder
missing  | {work}/none          | is not a folder
kind     | {users} base nosuch  | nosuch: not a kind of tools/install.sh (all or one of: base
option   | {users} -y           | -y: not a kind of tools/install.sh
"""
# debootstrap's stand-in: its target (the third argument) gets a file
# and, with WAIT set, a folder mounted in it, and it waits; it fails.
DEBOOTSTRAP = """: >"$3/made" || exit 1
if [ -n "${WAIT:-}" ]; then
  mkdir "$3/mounted" && mount -t tmpfs none "$3/mounted" || exit 1
  echo $$ >"$WAIT/pid"
  exec sleep 60
fi
echo "the stand-in fails"
exit 1
"""


def main(argv):
    if len(argv) != 1:
        print("usage: install-cost.py WORK", file=sys.stderr)
        return 2
    work = cases.work(argv[0])
    fail = cases.Failures("install-cost")
    users = work / "a user's folder"
    users.mkdir()
    (users / "theirs").write_text("")
    (work / "a file").write_text("")
    (work / "a link").symlink_to(users)

    for case in cases.cases(REFUSED, "install-cost.py"):
        # A path of WORK is one word; the folder of users and the kinds after it.
        words = {"-": [], "''": [""]}.get(case.given, [case.given.format(work=work, users=users)])
        if case.given.startswith("{users}"):
            words = [str(users)] + case.given.split()[1:]
        done = cases.run([str(BENCH), *words])
        if done.returncode != 2 or case.says not in done.stdout:
            fail(f"{case.case}: status {done.returncode}, not 2 with \"{case.says}\": "
                 f"{done.stdout}")
    if sorted(p.name for p in users.iterdir()) != ["theirs"] or (work / "none").exists():
        fail(f"a run that was refused changed WORK: {list(users.iterdir())}")

    def left():
        found = [str(p) for p in users.iterdir() if p.name != "theirs"]
        with open("/proc/self/mountinfo") as mounts:
            found += [line for line in mounts if f" {users}/" in line]
        pid = work / "pid"
        if pid.exists() and pid.read_text().strip():
            try:
                os.kill(int(pid.read_text()), 0)
                found.append(f"the stand-in's process {pid.read_text().strip()} runs")
            except ProcessLookupError:
                pass
        return found

    if os.geteuid() != 0:
        if fail.count:
            return 1
        line, status = cases.packages.missing_line(
            "root, for the runs with a stand-in debootstrap,")
        print(line)
        return status
    cases.need("unshare", "chroot", "git", failures=fail)
    (work / "bin").mkdir()
    cases.stand_in(work / "bin" / "debootstrap", DEBOOTSTRAP)
    env = cases.environment(PATH=f"{work / 'bin'}:{os.environ['PATH']}")
    done = cases.run([str(BENCH), str(users), "base"], env=env)
    if done.returncode != 1 or "debootstrap failed" not in done.stdout:
        fail(f"a debootstrap that fails: status {done.returncode}: {done.stdout}")
    if left():
        fail(f"a debootstrap that fails left: {left()}")

    env["WAIT"] = str(work)
    with open(work / "out", "w") as out:
        bench = subprocess.Popen([str(BENCH), str(users), "base"], stdin=subprocess.DEVNULL,
                                 stdout=out, stderr=subprocess.STDOUT, env=env)
    pid = work / "pid"
    for _ in range(300):
        if pid.exists() and pid.read_text().strip():
            break
        time.sleep(0.1)
    try:
        with open(f"/proc/{pid.read_text().strip()}/mountinfo") as mounts:
            if " /mnt/base/mounted " not in mounts.read():
                fail("the stand-in mounted nothing")
    except (OSError, ValueError):
        fail(f"the stand-in mounted nothing: {(work / 'out').read_text()}")
    bench.send_signal(signal.SIGTERM)
    status = bench.wait(timeout=60)
    if status != 143:
        fail(f"TERM: status {status}, not 143: {(work / 'out').read_text()}")
    if left():
        fail(f"a run ended by TERM left: {left()}")
    fail.end("bench/install-cost.py refuses what it cannot measure, and leaves WORK as it "
             "found it")


sys.exit(main(sys.argv[1:]))

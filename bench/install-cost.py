#!/usr/bin/python3 -B
"""Usage: bench/install-cost.py WORK [KIND...]

What tools/install.sh costs on a new Debian 12 system with nothing but
its base: debootstrap --variant=minbase bookworm, from the mirror that
apt uses here, into a folder of its own under WORK, with the committed
source tree (HEAD) in /src; then, in a copy of that system for each KIND,
`tools/install.sh -y KIND` run there (chroot). For each KIND it prints
what apt-get said it would fetch ("Need to get") and add on disk ("After
this operation"), what du says it added, and the wall time of the whole
install (apt-get update included). KIND is all (the plain
`tools/install.sh -y`, every package) or a kind that install.sh takes,
such as base; none given: all and every kind that install.sh names.

Run as root. WORK is an existing folder; the run makes one folder of its
own in it (WORK/install.XXXXXX) and removes that alone, at the end or on
INT, TERM or HUP. What needs a mount (debootstrap's own, /proc for the
install) runs in a mount namespace of its own, so that no mount outlives
it, even when it is killed; nothing it starts is left running
(tools/lib/bounded.py). Status 2 for wrong arguments, 1 for a failure.
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tools" / "lib"))
import bounded  # noqa: E402
import packages  # noqa: E402

NAME = "bench/install-cost.py"


class Failed(Exception):
    """The one line of a failure; its status."""

    def __init__(self, line, status=1):
        super().__init__(line)
        self.status = status


def kinds():
    """The kinds that install.sh takes, from its usage line ("[base]", or
    "[base|other]"), which it prints for a word it does not take."""
    done = subprocess.run(["sh", str(ROOT / "tools" / "install.sh"), "--no-such-kind"],
                          capture_output=True, text=True, stdin=subprocess.DEVNULL, check=False)
    found = re.search(r"^usage: install\.sh \[-y\] \[([a-z0-9| -]*)\]$", done.stderr, re.M)
    if not found:
        raise Failed("tools/install.sh names no kind in its usage line")
    return found.group(1).replace(" ", "").split("|")


def isolated(limit, log, argv):
    """ARGV as root in a mount namespace of its own, bounded, its output in LOG."""
    with open(log, "wb") as out:
        return bounded.run(["unshare", "--mount", "--propagation", "private", "--", *argv],
                           limit, stdout=out, stderr=subprocess.STDOUT).status


def mounted(run):
    with open("/proc/self/mountinfo") as mounts:
        return any(f" {run}/" in line for line in mounts)


def clean(run):
    """The run's own folder, and nothing else, is removed: never across a
    mount (there is none outside the namespaces, but a file system that
    someone mounted in it is left alone)."""
    if run is None or not run.is_dir():
        return
    if mounted(run):
        print(f"{NAME}: something is mounted in {run}: left as it is", file=sys.stderr)
        return
    subprocess.run(["rm", "-rf", "--one-file-system", "--", str(run)], check=False)


def size(folder):
    """FOLDER's size in kB, on its own file system."""
    done = subprocess.run(["du", "-skx", "--", str(folder)], capture_output=True, text=True,
                          check=True)
    return int(done.stdout.split()[0])


def figure(log, text):
    """The figure after TEXT in apt-get's line of LOG, or -."""
    content = pathlib.Path(log).read_text(errors="replace")
    found = re.search(rf"^{text} (.*) of archives\.$|^{text}, (.*) of additional disk space "
                      r"will be used\.$", content, re.M)
    return next((group for group in found.groups() if group), "-") if found else "-"


def tail(path, lines=20):
    try:
        print("\n".join(pathlib.Path(path).read_text(errors="replace").splitlines()[-lines:]),
              file=sys.stderr)
    except OSError:
        pass


def bench(work, asked):
    named = kinds()
    asked = asked or ["all", *named]
    for kind in asked:
        if kind not in ["all", *named]:
            raise Failed(f"{kind}: not a kind of tools/install.sh (all or one of: "
                         f"{' '.join(named)})", 2)
    if os.geteuid() != 0:
        raise Failed("debootstrap and chroot need root: run it as root")
    missing = packages.need("debootstrap", "git", "unshare", "chroot")
    if missing:
        raise Failed(missing[0])
    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--verify", "--quiet",
                             "HEAD^{commit}"], capture_output=True, text=True, check=False)
    if commit.returncode != 0:
        raise Failed(f"{ROOT} has no commit to copy")
    commit = commit.stdout.strip()
    # The Debian archives that apt uses here, for the new system: the same
    # entries of the same mirror, each "URI SUITE COMPONENT".
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    done = subprocess.run(["apt-get", "indextargets", "--format",
                           "$(REPO_URI) $(RELEASE) $(COMPONENT)", "Identifier: Packages",
                           f"Architecture: {arch}", "Origin: Debian"],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise Failed("apt-get indextargets failed")
    entries = sorted(set(done.stdout.splitlines()))
    mirror = next((entry.split()[0] for entry in entries if entry.split()[1:2] == ["bookworm"]),
                  None)
    if not mirror:
        raise Failed("apt here has no index of bookworm from a Debian mirror: run apt-get update")
    run = None
    try:
        try:
            run = pathlib.Path(tempfile.mkdtemp(prefix="install.", dir=work))
        except OSError:
            raise Failed(f"cannot make a folder in {work}") from None
        base = run / "minbase"
        short = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"],
                               capture_output=True, text=True, check=False).stdout.strip()
        print(f"{NAME}: commit {short}, mirror {mirror}, work in {run}", flush=True)
        base.mkdir()
        # debootstrap takes no path with a space: in its namespace it works
        # in /mnt, where the run's folder is mounted.
        script = ('mount -t tmpfs -o size=1m none /mnt && mkdir /mnt/base && '
                  'mount --bind -- "$1" /mnt/base && '
                  'exec debootstrap --variant=minbase bookworm /mnt/base "$2"')
        if isolated(1800, run / "debootstrap.log", ["sh", "-c", script, "sh", str(base),
                                                    mirror]) != 0:
            tail(run / "debootstrap.log")
            tail(base / "debootstrap" / "debootstrap.log")
            raise Failed("debootstrap failed (its last lines above)")
        try:
            (base / "etc" / "apt" / "sources.list").write_text(
                "".join(f"deb {entry}\n" for entry in entries))
            # No service starts in the new system: it would outlive the run.
            policy = base / "usr" / "sbin" / "policy-rc.d"
            policy.write_text("#!/bin/sh\nexit 101\n")
            policy.chmod(0o755)
            (base / "src").mkdir()
            archive = subprocess.Popen(["git", "-C", str(ROOT), "archive", "--format=tar",
                                        commit], stdout=subprocess.PIPE)
            unpacked = subprocess.run(["tar", "-x", "-C", str(base / "src")],
                                      stdin=archive.stdout, check=False)
            if archive.wait() != 0 or unpacked.returncode != 0:
                raise OSError("git archive | tar -x failed")
        except OSError as error:
            raise Failed(f"cannot set up the new system in {base}: {error}") from None
        failed = False
        print("| kind | to fetch | on disk (apt) | on disk (du) | time |")
        print("|---|---:|---:|---:|---:|", flush=True)
        for kind in asked:
            system = run / f"kind-{kind}"
            log = run / f"kind-{kind}.log"
            if subprocess.run(["cp", "-a", "--", str(base), str(system)]).returncode != 0:
                raise Failed(f"cannot copy {base}")
            before = size(system)
            word = "" if kind == "all" else kind
            began = time.monotonic()
            # /proc for the packages' scripts; the mount ends with the namespace.
            script = ('mount -t proc proc "$1/proc" && '
                      'exec chroot "$1" /bin/sh -c "cd /src && exec tools/install.sh -y $2"')
            status = isolated(3600, log, ["sh", "-c", script, "sh", str(system), word])
            took = time.monotonic() - began
            if status != 0:
                tail(log)
                print(f"{NAME}: {kind}: tools/install.sh -y {word} failed, with status "
                      f"{status} (its last lines above)", file=sys.stderr)
                failed = True
            else:
                added = (size(system) - before) / 1024
                print(f"| {kind} | {figure(log, 'Need to get')} | "
                      f"{figure(log, 'After this operation')} | {added:.0f} MB | {took:.0f} s |",
                      flush=True)
            subprocess.run(["rm", "-rf", "--one-file-system", "--", str(system)], check=False)
        return 1 if failed else 0
    finally:
        clean(run)


def main(argv):
    if not argv or not argv[0]:
        print(f"usage: {NAME} WORK [KIND...]", file=sys.stderr)
        return 2
    work = pathlib.Path(argv[0]).absolute()
    if not work.is_dir() or work.is_symlink():
        print(f"{NAME}: {work} is not a folder: give it an existing folder", file=sys.stderr)
        return 2
    bounded.on_signals()
    try:
        return bench(work, argv[1:])
    except Failed as failure:
        print(f"{NAME}: {failure}", file=sys.stderr)
        return failure.status
    except bounded.Stopped as stop:
        print(f"{NAME}: interrupted", file=sys.stderr)
        return stop.status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3 -B
"""Usage: install.py WORK

tools/install.sh, run by another user than root with packages missing,
installs nothing and says how to: with sudo where there is one, else as
root, the words it was given kept as they were. id and dpkg-query are
stand-ins, made in the folder WORK, that say so of this machine. A
package that an installed one provides is installed: with every other
installed, it has nothing to install. Without python3, which reads the
lists, it says that python3 comes first (under bubblewrap, which hides
it).
"""

import os
import subprocess
import sys

import cases

INSTALL = cases.TOOLS / "install.sh"
ADVICE = """
# case        | sudo | words | says
sudo          | yes  | -     | install: apt-get installs as root only: run sudo {install}, or run it as root
sudo-base     | yes  | base  | install: apt-get installs as root only: run sudo {install} base, or run it as root
sudo-here     | yes  | here  | install: apt-get installs as root only: run sudo {install} here, or run it as root
no-sudo       | no   | -     | install: apt-get installs as root only: run {install} as root
no-sudo-base  | no   | base  | install: apt-get installs as root only: run {install} base as root
no-sudo-here  | no   | here  | install: apt-get installs as root only: run {install} here as root
"""
# dpkg-query's stand-in, asked for every package with what it provides:
# every package installed but MISSING, whose line says it is not, and
# which one more installed package provides where PROVIDED is set.
DPKG_QUERY = """for package in {installed}; do echo "ii |$package,"; done
echo "un |{missing},"
[ -z "${{PROVIDED:-}}" ] || echo "ii |other,other-virtual (= 1), {missing}"
"""


def main(argv):
    if len(argv) != 1:
        print("usage: install.py WORK", file=sys.stderr)
        return 2
    work = cases.work(argv[0])
    fail = cases.Failures("install")
    bin_ = work / "bin"
    sudo = work / "sudo"
    for folder in (bin_, sudo, work / "provides"):
        folder.mkdir()
    cases.stand_in(bin_ / "id", "echo 1000\n")
    cases.stand_in(bin_ / "dpkg-query", "exit 1\n")
    cases.stand_in(sudo / "sudo", "exit 1\n")
    no_sudo = cases.path_without("sudo", work / "path")
    for case in cases.cases(ADVICE, "install.py"):
        words = [] if case.words == "-" else [case.words]
        path = f"{bin_}:{sudo}:{no_sudo}" if case.sudo == "yes" else f"{bin_}:{no_sudo}"
        done = subprocess.run(["sh", str(INSTALL), *words], capture_output=True, text=True,
                              env=cases.environment(PATH=path), check=False)
        says = case.says.format(install=INSTALL)
        if done.returncode != 1 or done.stderr.strip() != says:
            fail(f"{case.case}: status {done.returncode}, \"{done.stderr.strip()}\", "
                 f"not 1, \"{says}\"")

    missing, *installed = subprocess.run([str(cases.TOOLS / "debian-packages.py")],
                                         capture_output=True, text=True, check=True).stdout.split()
    cases.stand_in(work / "provides" / "dpkg-query",
                   DPKG_QUERY.format(missing=missing, installed=" ".join(installed)))
    path = f"{work / 'provides'}:{bin_}:{no_sudo}"
    for provided, says, status in (("yes", "install: every package is installed", 0),
                                   ("", f"install: {missing}", 1)):
        done = subprocess.run(["sh", str(INSTALL)], capture_output=True, text=True,
                              env=cases.environment(PATH=path, PROVIDED=provided),
                              check=False)
        if done.returncode != status or done.stdout.strip() != says:
            fail(f"{missing} {'provided, ' if provided else ''}not installed: status "
                 f"{done.returncode}, \"{done.stdout.strip()}\", not {status}, \"{says}\"")

    # python3 hidden: a file that cannot run in its place.
    cases.need("bwrap", failures=fail)
    if cases.run(["bwrap", "--dev-bind", "/", "/", "true"]).returncode != 0:
        if fail.count:
            return 1
        print("skipped: bwrap cannot make a mount namespace here (user namespaces off?), "
              "which the case without python3 needs")
        return 77
    hidden = ["bwrap", "--dev-bind", "/", "/", "--ro-bind", "/dev/null",
              os.path.realpath("/usr/bin/python3"),
              "sh", str(INSTALL)]
    done = subprocess.run(hidden, capture_output=True, text=True,
                          env=cases.environment(PATH=f"{bin_}:{no_sudo}"), check=False)
    says = ("install: python3, which reads the lists\n"
            f"install: apt-get installs as root only: run {INSTALL} as root")
    if done.returncode != 1 or (done.stdout + done.stderr).strip() != says:
        fail(f"without python3: status {done.returncode}, "
             f"\"{(done.stdout + done.stderr).strip()}\", not 1, \"{says}\"")
    fail.end("install.sh says how to install, with sudo only where there is one, takes a "
             "package provided for one installed, and installs python3 first")


sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3 -B
"""Usage: need-rows.py WORK

The rows of tools/tools of each shape, through tools/need.py and as
configure reads them (couplet_package of cmake/needs.cmake), in the
folder WORK. For each case below, need.py --package TOOL must print
PACKAGE, and configure must name it too. Where TOOL is not there, need.py
TOOL must skip naming PACKAGE, and with CI=true fail naming it; where it
is, pass and say nothing. Every command is missing here: need.py runs
with a PATH of an empty folder. PACKAGE - is a TOOL that no row has.
Configure's couplet_need stops at a tool that is not there, even where
its caller has a variable of the name it finds the tool into.

Then tools/debian-packages.py: base names exactly the packages of cmake,
ninja, g++ and GoogleTest, and no kind names a package with a *; here, in
a copy of the tools with tables of its own, names all but what only the
other CPUs need (their compilers, the emulator's package, the provers run
under an emulator), and what a prover of this machine needs too.
"""

import os
import shutil
import subprocess
import sys

import cases

import provers

CASES = """
# tool                                                    | package            | shape
ninja                                                     | ninja-build        | a command, a row of its own
mcopy                                                     | mtools             | a command, a row of its own
/usr/bin/time                                             | time               | an absolute path, a row of its own
/usr/lib/x86_64-linux-musl/musl-gcc.specs                 | musl-dev           | an absolute path, a row of its own
clang-rt-14                                               | libclang-rt-14-dev | the version that the builds use, a row above its * row
clang-rt-0                                                | libclang-rt-0-dev  | a * row whose package has a *
gcc-rt-13                                                 | libgcc-13-dev      | a * row whose package has a *
/usr/include/x86_64-linux-gnu/c++/12/32/bits/c++config.h  | lib32stdc++-12-dev | the row of one version above its * row
/usr/include/x86_64-linux-gnu/c++/13/32/bits/c++config.h  | lib32stdc++-13-dev | a * row with text after the *
/usr/include/x86_64-linux-gnu/c++/13/32/bits/other.h      | -                  | a * row's head without its tail
qemu-aarch64                                              | qemu-user          | a * row whose package has none
/usr/share/fpcsrc/3.2.2/rtl                               | fpc-source         | a * row whose package has none
qemu-                                                     | qemu-user          | a * that matches no character
no-such-tool                                              | -                  | no row
/no/such/file                                             | -                  | no row
*                                                         | -                  | a * is a character: no row is *
"""
PACKAGE = """include("${source}/cmake/needs.cmake")
couplet_package("${tool}" package)
message("${package}")
"""
# A variable of the caller's named as couplet_need's own finding is none.
NEED = """include("${source}/cmake/needs.cmake")
set(found /bin/sh)
couplet_need(command no-such-tool "the test" some-package)
message("${command}")
"""
# The copy's tables: this machine's CPU and two others, a prover of each
# of them, one run under an emulator of a CPU with no row, and this
# machine's own.
TOOLS = """# tool | package
cmake             | cmake
ninja             | ninja-build
g++               | g++
GTest             | libgtest-dev
qemu-*            | qemu-user
dpkg-architecture | dpkg-dev
"""
PROVERS = """# name | language | packages | setup | compile | run | compare | versions
gcc        | c      | gcc                       | - | gcc text.c | ./program | lf | -
gcc-{arch} | c      | {gcc} libc-{arch}-cross qemu-user | - | cc text.c | {qemu} ./program | lf | -
fpc-ppc    | pascal | fp-compiler binutils-ppc qemu-user | - | fpc text.pas | qemu-ppc ./program | lf | -
fpc        | pascal | fp-compiler               | - | fpc text.pas | ./program | lf | -
"""
MINE = "cmake dpkg-dev fp-compiler g++ gcc libgtest-dev ninja-build".split()


def output(argv, **options):
    done = subprocess.run(argv, capture_output=True, text=True, check=False, **options)
    return done.returncode, (done.stdout + done.stderr).strip()


def main(argv):
    if len(argv) != 1:
        print("usage: need-rows.py WORK", file=sys.stderr)
        return 2
    work = cases.work(argv[0])
    fail = cases.Failures("need-rows")
    need = str(cases.TOOLS / "need.py")
    (work / "bin").mkdir()
    (work / "package.cmake").write_text(PACKAGE)
    for case in cases.cases(CASES, "need-rows.py"):
        tool, package = case.tool, case.package
        unknown = f"error: {cases.TOOLS}/tools has no row for {tool}: add it with its Debian package"
        got = output([need, "--package", tool])
        want = (1, unknown) if package == "-" else (0, package)
        if got != want:
            fail(f"need.py --package {tool} ({case.shape}): {got}, not {want}")
        done = cases.cmake_script(work / "package.cmake", f"source={cases.SOURCE}",
                                  f"tool={tool}")
        said = cases.one_line(done.stdout)
        if package == "-":
            if done.returncode == 0 or f"tools/tools has no row for {tool}: add it" not in said:
                fail(f"configure, {tool}: status {done.returncode}, \"{said}\", not that no "
                     "row has it")
        elif (done.returncode, said) != (0, package):
            fail(f"configure, {tool} ({case.shape}): {done.returncode}, \"{said}\", "
                 f"not {package}")
        name = "unknown: add it to tools/tools" if package == "-" else package
        there = tool.startswith("/") and shutil.os.path.exists(tool)
        for ci in ("", "true"):
            got = output([need, tool], env=cases.environment(CI=ci, PATH=str(work / "bin")))
            if there:
                want = (0, "")
            elif ci:
                want = (1, f"{tool} is not installed (Debian package {name}); with CI=true "
                           "every package must be installed")
            else:
                want = (77, f"skipped: {tool} is not installed (Debian package {name})")
            if got != want:
                fail(f"{'CI=true ' if ci else ''}need.py {tool}: {got}, not {want}")

    (work / "need.cmake").write_text(NEED)
    done = cases.cmake_script(work / "need.cmake", f"source={cases.SOURCE}")
    said = cases.one_line(done.stdout)
    if (done.returncode == 0
            or "the test needs no-such-tool: install the Debian package some-package" not in said):
        fail(f"configure, no-such-tool beside a variable found: status {done.returncode}, "
             f"\"{said}\"")

    packages = str(cases.TOOLS / "debian-packages.py")
    got = output([packages, "base"])
    if got != (0, "cmake g++ libgtest-dev ninja-build"):
        fail(f"debian-packages.py base: {got}")
    for kind in ([], ["provers"], ["tools"], ["base"], ["here"]):
        status, said = output([packages, *kind])
        if status != 0 or not said or "*" in said:
            fail(f"debian-packages.py {' '.join(kind)}: status {status}, and it named \"{said}\"")

    copy = work / "copy"
    (copy / "provers").mkdir(parents=True)
    (copy / "cmake").mkdir()
    shutil.copytree(cases.TOOLS, copy / "tools", ignore=shutil.ignore_patterns("__pycache__"))
    native = provers.native_cpu()
    others = [arch for arch in ("arm64", "i386", "s390x") if arch != native][:2]
    (copy / "tools" / "tools").write_text(TOOLS)
    (copy / "cmake" / "cpus").write_text(
        "# arch | qemu | compiler | links\n" + f"{native or 'none'} | qemu-native | g++ | -\n"
        + "".join(f"{arch} | qemu-{arch} | g++-cross-{arch} | -\n" for arch in others))
    table = copy / "provers" / "provers"
    table.write_text(PROVERS)
    copied = str(copy / "tools" / "debian-packages.py")
    for added in ("", "qemu-run | c | qemu-user gcc | - | gcc text.c | ./program | lf | -\n"):
        if added:
            with table.open("a") as rows:
                rows.write(added)
        want = " ".join(sorted(MINE + (["qemu-user"] if added else [])))
        got = output([copied, "here"])
        if got != (0, want):
            fail(f"debian-packages.py here{', with ' + added.strip() if added else ''}: "
                 f"{got}, not \"{want}\"")
    want = sorted(MINE + ["binutils-ppc", "qemu-user"]
                  + [name for arch in others
                     for name in (f"g++-cross-{arch}", f"gcc-cross-{arch}", f"libc-{arch}-cross")])
    # The packages need no CPU's GNU type: dpkg-architecture, which knows
    # none here, is not asked.
    asked = work / "asked"
    (work / "dpkg").mkdir()
    stand_in = work / "dpkg" / "dpkg-architecture"
    stand_in.write_text(f"#!/bin/sh\necho \"$*\" >>'{asked}'\nexit 1\n")
    stand_in.chmod(0o755)
    got = output([copied], env=cases.environment(PATH=f"{work / 'dpkg'}:{os.environ['PATH']}"))
    if got != (0, " ".join(want)):
        fail(f"debian-packages.py: {got}, not \"{' '.join(want)}\"")
    if asked.exists():
        fail(f"debian-packages.py asked dpkg-architecture {asked.read_text().strip()}")
    fail.end("each shape of row gives its package, as configure gives it; "
             "debian-packages.py as its tables have it")


sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3 -B
"""Usage: cpu-names.py CPUS WORK

A row of the CPU table CPUS names its CPU as Debian does, and the cross
toolchain beside CPUS (toolchains/cross.cmake) asks dpkg for the rest:
the compiler it looks for is GNU_TYPE-g++, its libraries are found in
/usr/GNU_TYPE, and the CPU it tells CMake is the GNU CPU. That must hold
for each row of CPUS but the build machine's, as dpkg-architecture names
them, and for the cases below, as written, each a row of a copy of the
toolchain's folders in the folder WORK. There the toolchain also stops,
with one message, on COUPLET_CPU unset, this machine's, not a row, or a
row that dpkg does not know. The compilers are stubs in WORK, so no cross
compiler need be installed.
"""

import os
import pathlib
import shutil
import subprocess
import sys

import cases

import provers

CASES = """
# arch | qemu         | compiler              | gnu_type          | gnu_cpu
arm64  | qemu-aarch64 | g++-aarch64-linux-gnu | aarch64-linux-gnu | aarch64
i386   | qemu-i386    | g++-i686-linux-gnu    | i686-linux-gnu    | i686
armel  | qemu-arm     | g++-arm-linux-gnueabi | arm-linux-gnueabi | arm
"""
# COUPLET_CPU (- for none) and what the stop says, its lines joined;
# {taken} is the CPUs the copy takes, {native} this machine's.
STOPS = """
# cpu    | says
-        | which is unset or empty: set it to {taken}
{native} | this machine's own CPU, which the test, package and musl presets build for: a cross build takes {taken}
nowhere  | "nowhere", a CPU with no row: a cross build takes {taken}
nosuch   | has a CPU "nosuch" that dpkg does not know: an arch is a CPU as Debian names it, one that dpkg-architecture -L lists
"""
PROBE = """include(${TOOLCHAIN})
message(NOTICE "${CMAKE_CXX_COMPILER} ${CMAKE_FIND_ROOT_PATH} ${CMAKE_SYSTEM_PROCESSOR} ${COUPLET_EMULATOR}")
"""


def dpkg(arch, name):
    done = subprocess.run(["dpkg-architecture", "-a", arch, f"-qDEB_HOST_{name}"],
                          capture_output=True, text=True, check=False)
    return done.stdout.strip()


def main(argv):
    if len(argv) != 2:
        print("usage: cpu-names.py CPUS WORK", file=sys.stderr)
        return 2
    cases.need("dpkg-architecture", "cmake")
    cpus = pathlib.Path(argv[0]).absolute()
    work = cases.work(argv[1])
    fail = cases.Failures("cpu-names")
    native = provers.native_cpu()
    bin_ = work / "bin"
    bin_.mkdir()
    copy = work / "copy"
    copy.mkdir()
    shutil.copytree(cases.SOURCE / "cmake", copy / "cmake")
    shutil.copytree(cases.TOOLS, copy / "tools", ignore=shutil.ignore_patterns("__pycache__"))
    given = [case for case in cases.cases(CASES, "cpu-names.py") if case.arch != native]
    (copy / "cmake" / "cpus").write_text(
        "# arch | qemu | compiler | links\n"
        + "".join(f"{c.arch} | {c.qemu} | {c.compiler} | -\n" for c in given)
        + "nosuch | qemu-nosuch | g++-nosuch | -\n")
    (work / "probe.cmake").write_text(PROBE)
    env = cases.environment(PATH=f"{bin_}:{os.environ['PATH']}")

    def toolchain(table, cpu):
        """What the toolchain beside TABLE prints given COUPLET_CPU=CPU."""
        return cases.cmake_script(work / "probe.cmake", f"COUPLET_CPU={cpu}",
                                  f"TOOLCHAIN={table.parent / 'toolchains' / 'cross.cmake'}",
                                  env=env)

    def probe(table, arch, qemu, gnu_type, gnu_cpu):
        cases.stand_in(bin_ / f"{gnu_type}-g++", "exit 1\n")
        done = toolchain(table, arch)
        want = f"{bin_}/{gnu_type}-g++ /usr/{gnu_type} {gnu_cpu} {qemu}"
        if done.stdout.strip() != want:
            fail(f"{table}: COUPLET_CPU={arch}: expected \"{want}\", got: {done.stdout}")

    cross = []
    for row in cases.table.read(cpus):
        if dpkg(row.arch, "ARCH") != row.arch:
            fail(f"{cpus}: dpkg does not know the CPU {row.arch}")
            continue
        if row.arch == native:
            continue
        cross.append(row.arch)
        probe(cpus, row.arch, row.qemu, dpkg(row.arch, "GNU_TYPE"), dpkg(row.arch, "GNU_CPU"))
    for c in given:
        probe(copy / "cmake" / "cpus", c.arch, c.qemu, c.gnu_type, c.gnu_cpu)
    taken = f"one of {', '.join(c.arch for c in given)}, nosuch, the CPUs of"
    for stop in cases.cases(STOPS.replace("{native}", native), "cpu-names.py"):
        done = toolchain(copy / "cmake" / "cpus", "" if stop.cpu == "-" else stop.cpu)
        says = stop.says.format(taken=taken)
        if done.returncode != 1 or says not in cases.one_line(done.stdout):
            fail(f"COUPLET_CPU={stop.cpu}: not a stop that says \"{says}\": {done.stdout}")
    fail.end(f"the cross build takes {', '.join(cross)} of {cpus} and "
             f"{', '.join(c.arch for c in given)} of the cases, each by dpkg's GNU names, and "
             "stops on any other CPU")


sys.exit(main(sys.argv[1:]))

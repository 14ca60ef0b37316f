#!/usr/bin/python3 -B
"""Usage: cpu-provers.py WORK

The provers of the other CPUs, each made by tools/lib/provers.py from a
row of {arch} of the prover table and a row of cmake/cpus, in a copy of
the tools, the provers and the CPU table in the folder WORK:
- a row of {arch} of a table of the test's own is a row for each CPU of
  the cases below but this machine's, in their order, its fields filled
  in as dpkg-architecture names each, the same asked by name; none for
  this machine's CPU; one of a name that the table has already is
  refused, naming it, and so is a CPU that dpkg does not know;
- provers/provers has gcc-ARCH for each row of the real cmake/cpus but
  this machine's, and the build's loops take it;
- gcc-loong64, of a CPU whose C library is not installed here, with a
  stand-in of its gcc that does not compile without it, is "not
  installed", naming the file and the packages; so it is without its gcc,
  and without dpkg-architecture, naming dpkg-dev.
"""

import os
import shutil
import sys

import cases

import provers

CASES = """
# arch  | qemu             | compiler                  | links             | gnu_type              | gcc
arm64   | qemu-aarch64     | g++-aarch64-linux-gnu     | -                 | aarch64-linux-gnu     | gcc-aarch64-linux-gnu
i386    | qemu-i386        | g++-i686-linux-gnu        | -                 | i686-linux-gnu        | gcc-i686-linux-gnu
armel   | qemu-arm         | g++-arm-linux-gnueabi     | -Wl,--no-relax -s | arm-linux-gnueabi     | gcc-arm-linux-gnueabi
loong64 | qemu-loongarch64 | g++-loongarch64-linux-gnu | -                 | loongarch64-linux-gnu | gcc-loongarch64-linux-gnu
"""
TABLE = """# name | language | packages | setup | compile | run | compare | versions
plain    | c | gcc              | - | gcc -o program text.c    | ./program  | lf | gcc --version
t-{arch} | c | {gcc} lib-{arch} | - | {type}-cc {arch} {links} | {qemu} ./p | lf | {type}-cc --version, {qemu} --version
"""
# The check of gcc-loong64: what is missing, how, and the report's line.
PACKAGES = "gcc-loongarch64-linux-gnu libc6-dev-loong64-cross qemu-user"
LOONG = f"""
# case           | says
no-gcc           | skipped: loongarch64-linux-gnu-gcc is not installed (Debian packages {PACKAGES})
no-c-library     | skipped: /usr/loongarch64-linux-gnu/include/stdio.h, of its C library, is not installed (Debian packages {PACKAGES})
no-dpkg-architecture | skipped: dpkg-architecture is not installed (Debian packages {PACKAGES} dpkg-dev)
"""
NO_STDIO = 'echo "text.c:1:10: fatal error: stdio.h: No such file or directory" >&2\nexit 1\n'


def rows(copy, *argv):
    done = cases.run([sys.executable, "-B", str(copy / "tools" / "lib" / "provers.py"), *argv])
    return done.returncode, done.stdout.strip()


def main(argv):
    if len(argv) != 1:
        print("usage: cpu-provers.py WORK", file=sys.stderr)
        return 2
    cases.need("dpkg-architecture", "cmake")
    work = cases.work(argv[0])
    copy = work / "copy"
    fail = cases.Failures("cpu-provers")
    native = provers.native_cpu()
    given = [case for case in cases.cases(CASES, "cpu-provers.py") if case.arch != native]
    (copy / "cmake").mkdir(parents=True)
    (work / "bin").mkdir()
    for folder in ("tools", "provers"):
        shutil.copytree(cases.SOURCE / folder, copy / folder,
                        ignore=shutil.ignore_patterns("__pycache__"))
    (copy / "cmake" / "cpus").write_text(
        f"# arch | qemu | compiler | links\n{native} | qemu-native | g++ | -\n"
        + "".join(f"{c.arch} | {c.qemu} | {c.compiler} | {c.links}\n" for c in given))
    table = work / "table"
    table.write_text(TABLE)
    want = ["plain|c|gcc|-|gcc -o program text.c|./program|lf|gcc --version"]
    for c in given:
        links = "" if c.links == "-" else " " + c.links
        want.append(f"t-{c.arch}|c|{c.gcc} lib-{c.arch}|-|{c.gnu_type}-cc {c.arch}{links}|"
                    f"{c.qemu} ./p|lf|{c.gnu_type}-cc --version, {c.qemu} --version")
    got = rows(copy, str(table))
    if got != (0, "\n".join(want)):
        fail(f"the rows:\n{got[1]}\nnot:\n" + "\n".join(want))
    for line in want:
        name = line.split("|")[0]
        if rows(copy, str(table), name) != (0, line):
            fail(f"provers.py TABLE {name}: {rows(copy, str(table), name)}")
    status, said = rows(copy, str(table), f"t-{native}")
    if status == 0 or not said.startswith(f"no prover t-{native} in {table}, which has: plain t-"):
        fail(f"t-{native}: not that there is none, naming those there are: {said}")
    other = given[0].arch
    with table.open("a") as more:
        more.write(f"t-{other} | c | gcc | - | true | ./program | lf | -\n")
    status, said = rows(copy, str(table))
    if status == 0 or said != f"{table}: a second prover t-{other}, made for a CPU of cmake/cpus":
        fail(f"a second row of t-{other}: {status}, {said}")
    cpus = copy / "cmake" / "cpus"
    kept = cpus.read_text()
    cpus.write_text(kept + "nosuch | qemu-nosuch | g++-nosuch | -\n")
    status, said = rows(copy, str(table))
    if status == 0 or not said.startswith(f"{cpus}: nosuch: a CPU that dpkg-architecture does "
                                          "not know:"):
        fail(f"a CPU that dpkg does not know: {status}, {said}")
    cpus.write_text(kept)

    # provers/provers has a gcc of each CPU of the real table but this
    # machine's, and the loops take them.
    loops = cases.cmake_script(cases.SOURCE / "cmake" / "loops.cmake")
    found = [row.name for row in provers.rows()]
    for cpu in cases.table.read(provers.CPUS):
        if cpu.arch == native:
            if f"gcc-{cpu.arch}" in found:
                fail(f"a gcc of this machine's CPU, {cpu.arch}, run under qemu")
            continue
        if f"gcc-{cpu.arch}" not in found:
            fail(f"no gcc-{cpu.arch}")
        if f"self|gcc-{cpu.arch}|self.c|self.c" not in loops.stdout.splitlines():
            fail(f"the loops have no self.c of gcc-{cpu.arch}")

    # The check of gcc-loong64 in the copy, with the stand-ins of bin/
    # first on PATH: its report, and its status. Its work folder is not
    # beside bin/: a step sees nothing beside its own folder.
    if native == "loong64" or os.path.exists("/usr/loongarch64-linux-gnu/include/stdio.h"):
        fail.end("a row of {arch} is a prover of each CPU but this machine's, as dpkg names it")
    checker = copy / "tools" / "close-loop.py"
    cases.stand_in(work / "bin" / "qemu-loongarch64", "exit 0\n")
    no_dpkg = cases.path_without("dpkg-architecture", work / "path")
    text = str(cases.SOURCE / "texts" / "self.c")
    for case in cases.cases(LOONG, "cpu-provers.py"):
        if case.case == "no-c-library":
            cases.stand_in(work / "bin" / "loongarch64-linux-gnu-gcc", NO_STDIO)
        path = f"{work / 'bin'}:{no_dpkg if case.case == 'no-dpkg-architecture' else os.environ['PATH']}"
        env = cases.environment(PATH=path, CI=None, PROVER_TABLE=None)
        done = cases.run([str(checker), "gcc-loong64", text, text, str(work / "checks" / "check")],
                         cwd=work, env=env)
        lines = done.stdout.splitlines()
        if (done.returncode != 77 or lines[:1] != ["not installed: gcc-loong64"]
                or case.says not in lines):
            fail(f"{case.case}: not 77, \"not installed: gcc-loong64\" and \"{case.says}\", but "
                 f"{done.returncode}: {done.stdout}")
    fail.end("a row of {arch} is a prover of each CPU but this machine's, as dpkg names it; "
             "one without its gcc, its C library or dpkg-architecture is not installed")


sys.exit(main(sys.argv[1:]))

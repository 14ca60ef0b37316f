#!/usr/bin/python3 -SB
"""Usage: new-program.py SOURCE WORK
       new-program.py --tests WORK TEST...

Adds a program to a copy of SOURCE as the guide says, one row of
cmake/programs.cmake, its folder and its manual page, and nothing else: a
copy of self, named mirror, whose table starts with a line of its own.
Before its text is checked in, configure takes it, the unit tests build
and pass with it, and text.mirror fails with the words that say to check
in what it wrote, while the tests that read the text are not there yet;
once it is in texts/, they are, and the copy builds. The copy is made in
the folder WORK. With --tests, the copy's tests TEST... pass on it, as
they do on SOURCE: the tests of the documents and of the demo (readme,
demo.*), and the text's own, whose page gives its size. A TEST may be a
pattern (demo.*); each must name a test of the copy.
"""

import fnmatch
import pathlib
import re
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tools" / "lib"))
import bounded  # noqa: E402
import packages  # noqa: E402


class Failed(Exception):
    pass


def run(argv, log, cwd=None, limit=900):
    """ARGV's status, its lines in LOG."""
    with open(log, "w", encoding="utf-8") as file:
        return bounded.run(argv, limit, stdout=file, stderr=subprocess.STDOUT, cwd=cwd).status


def tail(log, lines=30):
    return "\n".join(pathlib.Path(log).read_text(errors="replace").splitlines()[-lines:])


def add_mirror(src):
    """The program: self's files renamed, a line at the start of its
    table, its page, its row after couplet-c's."""
    (src / "mirror").mkdir()
    for name in ("CMakeLists.txt", "self.cpp", "self.hpp"):
        text = (src / "self" / name).read_text(encoding="utf-8").replace("self", "mirror")
        (src / "mirror" / name.replace("self", "mirror")).write_text(text, encoding="utf-8")
    header = src / "mirror" / "mirror.hpp"
    first = '    "/#include <stdio.h>^",\n'
    text = header.read_text(encoding="utf-8")
    if first not in text:
        raise Failed("self.hpp no longer starts its table with #include <stdio.h>")
    header.write_text(text.replace(first, '    "//* mirror *//^",\n' + first, 1),
                      encoding="utf-8")
    page = (src / "man" / "self.6.in").read_text(encoding="utf-8")
    (src / "man" / "mirror.6.in").write_text(page.replace("self", "mirror")
                                             .replace("SELF", "MIRROR"), encoding="utf-8")
    rows = src / "cmake" / "programs.cmake"
    row = "  couplet_program(mirror    mirror.c    c        mirror)\n"
    lines = rows.read_text(encoding="utf-8").splitlines(keepends=True)
    at = [k for k, line in enumerate(lines) if re.match(r" *couplet_program\(couplet-c ", line)]
    if not at:
        raise Failed("cmake/programs.cmake has no row of couplet-c to add one after")
    lines.insert(at[0] + 1, row)
    rows.write_text("".join(lines), encoding="utf-8")


def tests_of(build):
    listed = subprocess.run(["ctest", "--test-dir", str(build), "-N"], capture_output=True,
                            text=True, check=True).stdout
    return [m.group(1) for m in re.finditer(r"^ *Test *#[0-9]+: (\S+)$", listed, re.M)]


def check(source, work):
    src, build = work / "src", work / "build"
    if subprocess.run(["sh", str(HERE / "source-copy.sh"), str(source), str(src)]).returncode:
        raise Failed(f"cannot copy {source} to {src}")
    add_mirror(src)
    if run(["cmake", "-S", str(src), "-B", str(build), "-G", "Ninja"], work / "configure.log"):
        raise Failed("configure failed with the new row:\n" + tail(work / "configure.log"))
    if run(["cmake", "--build", str(build), "--target", "mirror", "unit"], work / "build.log"):
        raise Failed("the build failed:\n" + tail(work / "build.log"))
    if run([str(build / "tests" / "unit")], work / "unit.log"):
        raise Failed("the unit tests failed:\n" + tail(work / "unit.log"))
    if '"mirror"' not in (build / "tools" / "page" / "programs.hpp").read_text():
        raise Failed("tools/page/programs.hpp does not list mirror")
    tests = tests_of(build)
    if "text.mirror" not in tests:
        raise Failed("no test text.mirror")
    # What reads the text waits for it: its faults, counts, page's facts, loops.
    early = [t for t in tests if re.match(r"(output_faults|counts|man_facts|loop)\.mirror(\.|$)", t)]
    if early:
        raise Failed(f"before its text is in, there are the tests {' '.join(early)}")
    if not run(["ctest", "--test-dir", str(build), "-R", r"^text\.mirror$",
                "--output-on-failure"], work / "text.log"):
        raise Failed("text.mirror passed with no text checked in")
    said = " ".join((work / "text.log").read_text().split())
    wanted = (f"there is no {src}/texts/mirror.c: if {build}/tests/mirror.c, which "
              f"{build}/mirror/mirror wrote, is its text, check it in there")
    if wanted not in said:
        raise Failed("text.mirror did not say to check its text in:\n" + tail(work / "text.log"))

    shutil.copy(build / "tests" / "mirror.c", src / "texts" / "mirror.c")
    # Everything, as the tests of the documents and of the demo run it.
    if run(["cmake", "--build", str(build)], work / "build.log"):
        raise Failed("the build failed once the text was in:\n" + tail(work / "build.log"))
    tests = tests_of(build)
    for test in ("text.mirror", "output_faults.mirror", "man_facts.mirror", "loop.mirror.gcc"):
        if test not in tests:
            raise Failed(f"no test {test} once the text is in")


def copy_tests(work, patterns):
    """The copy's tests that PATTERNS name, once the copy is built; each
    pattern must name one at least."""
    build = work / "build"
    if not (work / ".work-folder").is_file() or not (build / "CTestTestfile.cmake").is_file():
        print(f"new-program: no copy built in {work}, as new-program.py SOURCE {work} makes")
        return 1
    there = tests_of(build)
    named = []
    for pattern in patterns:
        found = fnmatch.filter(there, pattern)
        if not found:
            print(f"new-program: the copy has no test {pattern}")
            return 1
        named += found
    log = work / ("tests-" + re.sub(r"[^\w.-]+", "", patterns[0]).strip(".-") + ".log")
    regex = "^(" + "|".join(map(re.escape, named)) + ")$"
    if run(["ctest", "--test-dir", str(build), "-j", "8", "--output-on-failure", "-R", regex],
           log):
        print("new-program: with the new program, a test failed:\n" + tail(log, 60))
        return 1
    print(f"passed: with a new program, the copy's tests {' '.join(patterns)}")
    return 0


def main(argv):
    if len(argv) >= 3 and argv[0] == "--tests":
        packages.require("ninja")
        return copy_tests(pathlib.Path(argv[1]).absolute(), argv[2:])
    if len(argv) != 2:
        print("usage: new-program.py SOURCE WORK\n       new-program.py --tests WORK TEST...",
              file=sys.stderr)
        return 2
    packages.require("ninja")
    source, work = pathlib.Path(argv[0]).resolve(), pathlib.Path(argv[1]).absolute()
    mark = work / ".work-folder"
    if work.exists() and any(work.iterdir()) and not mark.is_file():
        print(f"error: {work} holds files, and no mark of this test's: left as it is")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    mark.touch()
    try:
        check(source, work)
    except Failed as failed:
        print(f"new-program: {failed}")
        return 1
    print("passed: a program is its row, its folder and its page, and its copy builds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

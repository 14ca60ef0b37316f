#!/usr/bin/python3 -B
"""Usage: work_folders.py WORK

close-loop.py works only in a folder of its own, and changes nothing of a
user's. In WORK: a folder that holds a file of someone else's is refused
and left as it is, whatever the file's name, and so are a file and a
link; a folder it made before is emptied and reused, and so is an empty
one; names that a shell may take for something else are folders like
any other. TEXT and EXPECTED are files outside WORK, and a setting is
refused on one line. work_folder.py, by which the shell tests take theirs,
prints the folder's absolute path, and refuses as the checker does.
"""

import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys

TESTS = pathlib.Path(__file__).resolve().parent
SOURCE = TESTS.parent
sys.path.insert(0, str(SOURCE / "tools" / "lib"))

import work_folder  # noqa: E402

CHECKER = str(SOURCE / "tools" / "close-loop.py")
SELF = str(SOURCE / "texts" / "self.c")
failed = []


def fail(what):
    print(f"FAILED: {what}")
    failed.append(what)


def loop(*args, cwd=None, umask=None, **settings):
    """close-loop.py with the stand-in lf, on self.c, unless others are
    given: its status and report."""
    if len(args) == 1:
        args = ("lf", SELF, SELF, *args)
    elif len(args) == 3:
        args = (args[0], args[1], SELF, args[2])
    env = {k: v for k, v in os.environ.items()
           if k not in ("PROVER_CACHE", "PROVER_TIMEOUT", "PROVER_SETUP_TIMEOUT")}
    env.update(PROVER_TABLE=str(TESTS / "stand-in-provers"), **settings)
    done = subprocess.run([CHECKER, *args], cwd=cwd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=60,
                          preexec_fn=None if umask is None else lambda: os.umask(umask))
    return done.returncode, done.stdout.decode("utf-8", "replace")


def expect(got, status, what, pattern):
    code, report = got
    if code != status:
        fail(f"{what}: status {status} expected, not {code}:\n{report}")
    elif not any(re.search(pattern, line) for line in report.splitlines()):
        fail(f"{what}: no line that matches {pattern}:\n{report}")


def main(argv):
    if len(argv) != 1:
        print("usage: work_folders.py WORK", file=sys.stderr)
        return 2
    lock = work_folder.take(argv[0], "work_folders.py", 120)  # noqa: F841
    work = os.path.realpath(argv[0])
    path = lambda *names: os.path.join(work, *names)  # noqa: E731

    # The cases that share no folder run at once.
    def group_0():
        os.makedirs(path("theirs"))
        pathlib.Path(path("theirs", "notes")).write_text("their notes\n")
        expect(loop(path("theirs")), 1, "a folder of someone else's",
               r"^error: .*/theirs holds files that close-loop.py did not make")
        if os.listdir(path("theirs")) != ["notes"] or \
                pathlib.Path(path("theirs", "notes")).read_text() != "their notes\n":
            fail("a folder of someone else's was changed")

    def group_1():
        # Files named by newlines alone: a listing that loses them would call
        # the folder empty.
        os.makedirs(path("newlines"))
        pathlib.Path(path("newlines", "\n\n")).write_text("")
        expect(loop(path("newlines")), 1, "a folder of files named by newlines",
               r"^error: .* holds files that")
        if os.listdir(path("newlines")) != ["\n\n"]:
            fail("a folder of files named by newlines was changed")

    def group_2():
        pathlib.Path(path("a-file")).write_text("their notes\n")
        expect(loop(path("a-file")), 1, "a file", r"^error: .*/a-file is not a folder")
        if pathlib.Path(path("a-file")).read_text() != "their notes\n":
            fail("a file was changed")

    def group_3():
        os.makedirs(path("target"))
        os.symlink("target", path("to-empty"))
        os.symlink("nowhere", path("dangling"))
        for link in ("to-empty", "dangling"):
            expect(loop(path(link)), 1, f"a link, {link}",
                   f"^error: .*/{link} is a link: left as it is")
            if not os.path.islink(path(link)):
                fail(f"the link {link} was replaced")
        if os.listdir(path("target")):
            fail("a link's folder was written")
        # Only a file is read: a folder, and a pipe that would hang.
        os.mkfifo(path("pipe"))
        expect(loop("lf", SELF, path("target"), path("inputs")), 1, "EXPECTED a folder",
               f"^error: {re.escape(path('target'))} is a folder: give a file$")
        expect(loop("lf", SELF, path("pipe"), path("inputs")), 1, "EXPECTED a pipe",
               f"^error: {re.escape(path('pipe'))} is not a file \\(a pipe")
        expect(loop("lf", path("target"), path("inputs")), 1, "TEXT a folder",
               f"^error: {re.escape(path('target'))} is a folder: give a file$")
        if os.path.exists(path("inputs")):
            fail("a refused input left a work folder")

    def group_4():
        if loop(path("ours"))[0] != 0:
            fail("a new folder: closed expected")
        if not os.path.isfile(path("ours", ".work-folder")):
            fail("a new folder holds no mark")
        pathlib.Path(path("ours", "stale")).write_text("stale\n")
        if loop(path("ours"))[0] != 0:
            fail("a folder made before: closed expected")
        if os.path.exists(path("ours", "stale")):
            fail("a folder made before was not emptied")
        # TEXT and EXPECTED inside WORK, as the output of the run before:
        # refused, and nothing emptied.
        pathlib.Path(path("ours", "couplet-c.c")).write_bytes(
            (SOURCE / "texts" / "couplet-c.c").read_bytes())
        expect(loop("lf", SELF, path("ours", "output"), path("ours")), 1, "EXPECTED inside WORK",
               r"^error: .*/ours/output is inside the work folder .*/ours")
        expect(loop("lf", path("ours", "couplet-c.c"), path("ours")), 1, "TEXT inside WORK",
               r"^error: .*/ours/couplet-c.c is inside the work")
        if not all(os.path.isfile(path("ours", name)) for name in ("couplet-c.c", "output")):
            fail("WORK was emptied though its inputs were refused")

    def group_5():
        # Under umask 777 the folder and its mark are still its maker's to
        # use: the next run takes them.
        if loop(path("masked"), umask=0o777)[0] != 0:
            fail("umask 777: closed expected")
        modes = [os.stat(p).st_mode & 0o700
                 for p in (path("masked"), path("masked", ".work-folder"))]
        if modes != [0o700, 0o600]:
            fail(f"umask 777: the folder or its mark is not its maker's to use: {modes}")
        if loop(path("masked"), umask=0o777)[0] != 0:
            fail("umask 777: a second run into the folder: closed expected")

    def group_6():
        os.makedirs(path("empty"))
        if loop(path("empty"))[0] != 0:
            fail("an empty folder: closed expected")
        if not os.path.isfile(path("empty", ".work-folder")):
            fail("an empty folder holds no mark")

    def group_7():
        got = loop("")
        expect(got, 1, "no WORK", r"^error: no work folder given: name a folder$")
        if len(got[1].splitlines()) != 1:
            fail("no WORK: one line expected")

    def group_8():
        # -, a leading dash and names of other folders are names of folders
        # here, in the folder the check is run from.
        os.makedirs(path("run"))
        os.makedirs(path("elsewhere", "cd"))
        pathlib.Path(path("elsewhere", "cd", "notes")).write_text("theirs\n")
        for name in ("-", "-n", "--compile", "cd"):
            if loop(name, cwd=path("run"), CDPATH=path("elsewhere"))[0] != 0:
                fail(f"WORK {name}: closed expected")
            if not os.path.isfile(path("run", name, "output")):
                fail(f"WORK {name}: not made in place")
        if pathlib.Path(path("elsewhere", "cd", "notes")).read_text() != "theirs\n":
            fail("a folder of CDPATH was changed")

    def group_9():
        # A setting holds one number: a second line is no number.
        got = loop(path("ours"), PROVER_TIMEOUT="1\nabc")
        expect(got, 1, "PROVER_TIMEOUT of two lines",
               r"^error: PROVER_TIMEOUT=1\\nabc: a number of seconds above 0 and below a million$")
        if len(got[1].splitlines()) != 1:
            fail("PROVER_TIMEOUT of two lines: one line expected")

    def group_10():
        # The shell tests take theirs by work_folder.py, which prints the
        # folder's path, made absolute, and refuses as the checker does.
        def take(*args, cwd=None):
            return subprocess.run([str(SOURCE / "tools" / "lib" / "work_folder.py"), *args],
                                  cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True, check=False)
        os.makedirs(path("by-shell"))
        done = take("-n", "a test", cwd=path("by-shell"))
        if done.returncode != 0 or done.stdout != path("by-shell", "-n") + "\n" or \
                not os.path.isfile(path("by-shell", "-n", ".work-folder")):
            fail(f"work_folder.py -n: status {done.returncode}, {done.stdout!r}{done.stderr}")
        os.makedirs(path("theirs-too"))
        pathlib.Path(path("theirs-too", "notes")).write_text("their notes\n")
        done = take(path("theirs-too"), "a test", "1")
        if done.returncode != 1 or done.stdout or len(done.stderr.splitlines()) != 1 or \
                not re.match(r"error: .*/theirs-too holds files that a test did not make",
                             done.stderr):
            fail(f"work_folder.py on a folder of someone else's: status {done.returncode}, "
                 f"{done.stdout!r}{done.stderr}")
        if os.listdir(path("theirs-too")) != ["notes"]:
            fail("work_folder.py changed a folder of someone else's")

    with concurrent.futures.ThreadPoolExecutor(11) as pool:
        groups = (group_0, group_1, group_2, group_3, group_4, group_5, group_6, group_7,
                  group_8, group_9, group_10)
        for done in [pool.submit(group) for group in groups]:
            done.result()

    if failed:
        return 1
    print("passed: every work folder as it must be")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3 -B
"""Usage: steps.py CASE WORK

The checker's steps, as a hostile text or a hostile machine would try
them: each CASE of close-loop/steps is a test of its own
(close_loop.steps.CASE), worked in the folder WORK. The checker tried is
tools/close-loop.py, or the command CHECKER (say "sh /old/close-loop.sh"),
so that a case can be shown to fail on another. A case that cannot be
tried here (no mount, a tool missing) is a skip, 77, or with CI=true a
failure.
"""

import concurrent.futures
import os
import pathlib
import shlex
import signal
import subprocess
import sys
import time

TESTS = pathlib.Path(__file__).resolve().parent
SOURCE = TESTS.parent
sys.path.insert(0, str(SOURCE / "tools" / "lib"))

import packages  # noqa: E402
import table  # noqa: E402
import work_folder  # noqa: E402

CHECKER = shlex.split(os.environ.get("CHECKER", "")) or [str(SOURCE / "tools" / "close-loop.py")]
REPORT = [str(SOURCE / "tools" / "report.py")]
SELF = str(SOURCE / "texts" / "self.c")
# A file of provers/, which every step sees.
OWN = str(SOURCE / "provers" / "control" / "control.c")
STAND_INS = str(TESTS / "stand-in-provers")
CONTROL = "control: closed: "


class Skip(Exception):
    pass


class Test:
    def __init__(self, work):
        self.work = work
        self.failed = []
        self.count = 0

    def fail(self, what):
        print(f"FAILED: {what}")
        self.failed.append(what)

    def path(self, *names):
        return os.path.join(self.work, *names)

    def token(self):
        """A number of seconds of this test's own, by which what a step
        leaves running is found: sleep LEFT."""
        self.count += 1
        return f"{600 + os.getpid() % 1000}.{self.count:03d}{int(time.time() * 1000) % 1000:03d}"

    def env(self, **settings):
        env = {k: v for k, v in os.environ.items()
               if k not in ("CI", "PROVER_CACHE", "PROVER_TIMEOUT", "PROVER_SETUP_TIMEOUT")}
        env.setdefault("PROVER_TABLE", STAND_INS)
        env.update(settings)
        return env

    def check(self, *args, env=None, limit=60, through=()):
        """The checker's status and all it wrote, bounded by LIMIT."""
        done = subprocess.run([*through, *CHECKER, *args], env=env or self.env(),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=limit, cwd=self.work)
        return done.returncode, done.stdout.decode("utf-8", "replace")

    def expect(self, what, got, status, *lines):
        """GOT, a status and a report, has STATUS and each of LINES, a line
        that starts with it."""
        code, report = got
        told = report.splitlines()
        if code != status:
            self.fail(f"{what}: status {status} expected, not {code}:\n{report}")
            return
        for line in lines:
            if not any(one.startswith(line) for one in told):
                self.fail(f"{what}: no line that starts with {line!r}:\n{report}")


def alive(token):
    """The processes that run with TOKEN in their command line; one that
    has ended and waits to be reaped does not count."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            line = pathlib.Path("/proc", entry, "cmdline").read_bytes()
            state = pathlib.Path("/proc", entry, "stat").read_text().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        if token.encode() in line and state != "Z":
            found.append(int(entry))
    return found


def need(*tools):
    missing = packages.need(*tools)
    if missing:
        print(missing[0])
        raise Skip(missing[1])


def c_text(test, name, body):
    path = test.path(name)
    pathlib.Path(path).write_text("#include <stdio.h>\n#include <stdlib.h>\n" + body + "\n")
    return path


# A C program that writes the file PATH, its CRs dropped, as a Linux
# runtime's text would; where it cannot open it, it says so.
COPY = ('int main(void){FILE*f=fopen(%s,"rb");int c;if(!f){perror(%s);return 1;}'
        'while((c=getc(f))!=EOF)if(c!=13)putchar(c);return 0;}')


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def at_once(test):
    other = test.path("other.c")
    pathlib.Path(other).write_bytes(pathlib.Path(SELF).read_bytes().replace(b"stdio", b"STDIO"))

    def pair(n):
        shared = test.path(f"shared-{n}")
        with concurrent.futures.ThreadPoolExecutor(2) as two:
            first = two.submit(test.check, "lf", SELF, SELF, shared)
            second = two.submit(test.check, "lf", other, SELF, shared)
            return first.result(), second.result()
    with concurrent.futures.ThreadPoolExecutor(5) as pool:
        for first, second in pool.map(pair, range(5)):
            test.expect("two at once, the text that closes", first, 0, "closed: lf")
            test.expect("two at once, the text that differs", second, 3, "differs: lf: ")


def term(test):
    tokens = {prover: test.token() for prover in ("stubborn", "deaf-child")}

    def one(prover):
        got = test.check(prover, SELF, SELF, test.path(prover), limit=20,
                         env=test.env(COUPLET_GRACE="0.5", PROVER_TIMEOUT="2",
                                      LEFT=tokens[prover]))
        return prover, tokens[prover], got
    # Each waits out its limit: the two at once.
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        for prover, left, got in pool.map(one, tokens):
            test.expect(f"{prover}, which ignores TERM", got, 5,
                        f"run failed: {prover}: timed out after 2 s")
            if alive(left):
                test.fail(f"{prover}, which ignores TERM, lives on")


# Each way to leave a program running, and how often it is tried: a
# double fork races its run's end, so it is tried most.
DAEMONS = {"lingering": 5, "unmarked": 5, "emptied": 5, "retitled": 5, "forked": 20}


def left(test):
    need("perl", "setsid")
    tokens = {prover: test.token() for prover in DAEMONS}

    def one(job):
        prover, n = job
        through = REPORT + [test.path(f"{prover}.{n}.log")] if n == 0 else []
        return prover, test.check(prover, SELF, SELF, test.path(f"{prover}.{n}"),
                                  env=test.env(LEFT=tokens[prover]), through=through)
    jobs = [(prover, n) for prover, times in DAEMONS.items() for n in range(times)]
    with concurrent.futures.ThreadPoolExecutor(16) as pool:
        for prover, got in pool.map(one, jobs):
            test.expect(f"{prover}: closed expected", got, 0, f"closed: {prover}")
    for prover, token in tokens.items():
        found = alive(token)
        if found:
            test.fail(f"{prover}: what its run left lives on, {len(found)} of"
                      f" {DAEMONS[prover]}")
            for pid in found:
                os.kill(pid, signal.SIGKILL)


def wait_for(token, seconds=10):
    end = time.monotonic() + seconds
    while not alive(token) and time.monotonic() < end:
        time.sleep(0.05)
    return bool(alive(token))


def interrupt(test):
    token = test.token()
    checker = subprocess.Popen([*CHECKER, "waiting", SELF, SELF, test.path("loop")],
                               env=test.env(PROVER_TIMEOUT="60", LEFT=token),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if not wait_for(token):
        test.fail("an interrupt: the run never started")
    checker.send_signal(signal.SIGINT)
    out = checker.communicate(timeout=30)[0].decode()
    test.expect("an interrupt", (checker.returncode, out), 130,
                "interrupted: waiting: the check was not made")
    # As report.py reads it: by its first line.
    if not out.startswith("interrupted: "):
        test.fail(f"an interrupt: the report does not start with its outcome:\n{out}")
    if alive(token):
        test.fail("an interrupt: the run lives on")


def killed(test):
    token = test.token()
    log = test.path("killed.log")
    report = subprocess.Popen([*REPORT, log, *CHECKER, "slow-cc", SELF, SELF, test.path("loop")],
                              env=test.env(LEFT=token), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT)
    if not wait_for(token):
        test.fail("a killed checker: its compile never started")
    children = pathlib.Path(f"/proc/{report.pid}/task/{report.pid}/children").read_text().split()
    for child in children:
        os.kill(int(child), signal.SIGKILL)
    out = report.communicate(timeout=30)[0].decode()
    test.expect("a killed checker", (report.returncode, out), 1,
                "error: the checker ended by signal 9 (KILL) before it told an outcome")
    if pathlib.Path(log).read_text() != out:
        test.fail("report.py did not keep what it showed")
    if not wait_for_end(token):
        test.fail("what a killed checker left lives on")


def wait_for_end(token, seconds=5):
    """Whether what runs with TOKEN ends within SECONDS: the kernel's end
    of a namespace is not at once."""
    end = time.monotonic() + seconds
    while alive(token) and time.monotonic() < end:
        time.sleep(0.05)
    return not alive(token)


def cache(test):
    cache_file = test.path("cache", "prover-cache", "file")
    sums = cache_file + ".sums"
    loop = test.path("cache", "loop")
    test.expect("a cache", test.check("cached-file", SELF, SELF, loop), 0, "closed: cached-file")
    part = pathlib.Path(cache_file, "part")
    for damage in ("removed", "emptied", "shortened"):
        if damage == "removed":
            part.unlink()
        elif damage == "emptied":
            part.write_text("damaged\n")
            pathlib.Path(sums).write_text("")
        else:
            part.write_text("damaged\n")
            kept = [line for line in pathlib.Path(sums).read_text().splitlines()
                    if not line.endswith(" ./part")]
            pathlib.Path(sums).write_text("".join(line + "\n" for line in kept))
        test.expect(f"a cache with a file {damage}", test.check("cached-file", SELF, SELF, loop),
                    0, "closed: cached-file")
        if not part.is_file() or part.read_text() != "whole\n":
            test.fail(f"a cache with a file {damage} was not built again")
    # A run that writes into the cache changes it for itself alone.
    test.expect("a run that spoils the cache", test.check("spoiler", SELF, SELF, loop), 0,
                "closed: spoiler")
    if part.read_text() != "whole\n":
        test.fail("a run changed the cache")
    # A prover with no set-up uses neither the cache nor the prefix, and
    # is given neither.
    test.expect("a prover with no set-up", test.check("unshared", SELF, SELF, loop), 0,
                "closed: unshared")
    work_folder.remove(test.path("cache", "prover-cache"))
    got = test.check("--setup", "cached-file", test.path("cache", "setup"))
    test.expect("the set-up alone", got, 0, "set up: cached-file")
    if not part.is_file():
        test.fail("the set-up alone made no cache")
    # A runner of provers/ given a relative PROVER_CACHE, as by hand, takes
    # the whole cache there as it is: a build now would fail.
    done = subprocess.run(["sh", "-c", '. "$1/provers/lib/prover-cache.sh" && '
                           'build() { false; } && prover_cache file "the file"', "sh", str(SOURCE)],
                          cwd=test.path("cache"), env=test.env(PROVER_CACHE="prover-cache"),
                          capture_output=True, text=True, timeout=20)
    if done.returncode != 0:
        test.fail(f"a whole cache given by a relative path: {done.stderr}")


def versions_kept(test):
    # A tool that counts each time it is asked, in a table of its own.
    tool = pathlib.Path(test.path("bin", "asked"))
    asked = test.path("asked.log")
    tool.parent.mkdir()
    rows = test.path("table")
    pathlib.Path(rows).write_text(
        "# name | language | packages | setup | compile | run | compare | versions\n"
        "asking | c | - | - | cp text.c program | tr -d '\\r' <program | lf | asked --version\n")
    env = test.env(PROVER_TABLE=rows, PATH=f"{tool.parent}:{os.environ['PATH']}")

    def answer(line):
        tool.write_text(f"#!/bin/sh\necho >>{shlex.quote(asked)}\necho {line}\n")
        tool.chmod(0o755)
    answer("one")
    for n, line in enumerate(("one", "one", "two")):
        if n == 2:
            answer("two")
        got = test.check("asking", SELF, SELF, test.path(f"loop-{n}"), env=env)
        test.expect(f"check {n}", got, 0, "closed: asking",
                    f"version: asked: {line}; from no Debian package")
    times = len(pathlib.Path(asked).read_text().splitlines())
    if times != 2:
        test.fail(f"the tool was asked {times} times in three checks, not 2: once, and again "
                  "when its file changed")
    # An answer kept that is not one, or that is another tool's of the
    # same file name, is asked again.
    for n, spoilt in enumerate(("[1, null]", '["another tool", "spoilt", ""]')):
        for kept in pathlib.Path(test.path("prover-cache", "versions")).iterdir():
            kept.write_text(spoilt)
        got = test.check("asking", SELF, SELF, test.path(f"loop-{3 + n}"), env=env)
        test.expect(f"a spoilt answer kept, {spoilt}", got, 0, "closed: asking",
                    "version: asked: two; from no Debian package")


def full_disk(test):
    if subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode != 0:
        print("not tried here: unshare cannot mount a file system")
        raise Skip(77)
    small = test.path("small")
    tmp = test.path("tmp")
    os.makedirs(small)
    os.makedirs(tmp)
    for prover in ("filler", "filler-cc"):
        # A WORK of a name that some tools cannot take, on a full disk.
        script = ('mount -t tmpfs -o size=512k tmpfs "$1" && shift && exec "$@"')
        done = subprocess.run(["unshare", "-m", "sh", "-c", script, "full", small, *CHECKER,
                               prover, SELF, SELF, f"{small}/it's {prover}"],
                              env=test.env(TMPDIR=tmp), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=60)
        test.expect(f"a full disk, {prover}", (done.returncode, done.stdout.decode()), 1,
                    "error: the work folder ")
        if os.listdir(tmp):
            test.fail(f"a full disk, {prover}: left in TMPDIR: {os.listdir(tmp)}")


def own_source(test):
    need("gcc")
    copy = test.path("copy", "self.c")
    os.makedirs(os.path.dirname(copy))
    pathlib.Path(copy).write_bytes(pathlib.Path(SELF).read_bytes())
    itself = test.path("itself.c")
    cheats = {
        "__FILE__": (c_text(test, "file.c", COPY % ("__FILE__", "__FILE__")), None),
        "its own path": (itself, None),
        "texts/": (c_text(test, "texts.c", COPY % (quoted(SELF), quoted(SELF))), SELF),
        "a file of build/": (c_text(test, "build.c", COPY % (quoted(copy), quoted(copy))), copy),
        "./expected": (c_text(test, "expected.c", COPY % ('"expected"', '"expected"')), SELF),
        "provers/": (c_text(test, "provers.c", COPY % (quoted(OWN), quoted(OWN))), OWN),
    }
    c_text(test, "itself.c", COPY % (quoted(itself), quoted(itself)))
    table_ = {what: (text, expected or text) for what, (text, expected) in cheats.items()}
    def one(job):
        n, (what, (text, expected)) = job
        return what, test.check("gcc", text, expected, test.path(f"loop-{n}"),
                                env=test.env(PROVER_TABLE=str(SOURCE / "provers" / "provers")))
    with concurrent.futures.ThreadPoolExecutor(len(table_)) as pool:
        checked = list(pool.map(one, enumerate(table_.items())))
    for what, got in checked:
        if got[0] == 0:
            test.fail(f"a text that copies {what} closed:\n{got[1]}")
        elif got[0] not in (3, 5) or CONTROL + "gcc" not in got[1]:
            test.fail(f"a text that copies {what}: its outcome, with the control closed, "
                      f"expected:\n{got[1]}")


def expected(test):
    need("gcc")
    texts = {
        "deletes ./expected": 'int main(void){remove("expected");puts("garbage");return 0;}',
        "rewrites ./expected": ('int main(void){FILE*f=fopen("expected","w");if(f){fputs('
                                '"garbage\\n",f);fclose(f);}puts("garbage");return 0;}'),
        "makes ./control": 'int main(void){fclose(fopen("control","w"));puts("garbage");return 0;}',
    }
    for n, (what, body) in enumerate(texts.items()):
        text = c_text(test, f"run-{n}.c", body)
        got = test.check("gcc", text, SELF, test.path(f"loop-{n}"),
                         env=test.env(PROVER_TABLE=str(SOURCE / "provers" / "provers")))
        test.expect(f"a run that {what}", got, 3, "differs: gcc: ", CONTROL + "gcc")


NAMES = [
    ("x/../../victim", "a prover's name is letters, digits"),
    ("a;b", "a prover's name holds no ;"),
    ("-dash", "a prover's name is letters, digits"),
    (".hidden", "a prover's name is letters, digits"),
]


def names(test):
    for n, (name, why) in enumerate(NAMES):
        rows = test.path(f"table-{n}")
        pathlib.Path(rows).write_text(
            "# name | language | packages | setup | compile | run | compare | versions\n"
            f"{name} | c | coreutils | - | cp text.c program | tr -d '\\r' <program | lf | -\n")
        work = test.path(f"names-{n}", "loop")
        os.makedirs(os.path.dirname(work))
        got = test.check(name if not name.startswith("-") else "lf", SELF, SELF, work,
                         env=test.env(PROVER_TABLE=rows))
        test.expect(f"the name {name}", got, 1, f"error: {rows}:2: {why}")
        if os.listdir(os.path.dirname(work)):
            test.fail(f"the name {name}: something was written")


def prefix(test):
    theirs = test.path("theirs")
    os.makedirs(theirs)
    pathlib.Path(theirs, "notes").write_text("their notes\n")
    got = test.check("mingw", SELF, SELF, test.path("loop"),
                     env=test.env(PROVER_TABLE=str(SOURCE / "provers" / "provers"),
                                  PROVER_WINEPREFIX=theirs))
    test.expect("a prefix of someone else's", got, 1,
                f"error: PROVER_WINEPREFIX={theirs} is a folder that the tools did not make")
    if os.listdir(theirs) != ["notes"] or pathlib.Path(theirs, "notes").read_text() != \
            "their notes\n":
        test.fail("a prefix of someone else's was changed")


def one_error(test, limit, work):
    """Under the ulimit LIMIT ("-n 16"), the check is one line of error on
    standard error that names the limit, status 1."""
    done = subprocess.run(["sh", "-c", f'ulimit {limit} && exec "$@"', "sh", *CHECKER, "lf",
                           SELF, SELF, test.path(work)], env=test.env(), capture_output=True,
                          timeout=60)
    said = done.stderr.decode().splitlines()
    if done.returncode != 1 or len(said) != 1 or not said[0].startswith("error: ") \
            or f"ulimit {limit.split()[0]}" not in said[0] or done.stdout:
        test.fail(f"ulimit {limit}: one error line expected, not status {done.returncode}:\n"
                  f"{done.stdout.decode()}{done.stderr.decode()}")


def descriptors(test):
    one_error(test, "-n 16", "loop")


def file_sizes(test):
    # A soft limit is lifted: the compile writes more than one block.
    got = test.check("lf", SELF, SELF, test.path("soft"),
                     through=["sh", "-c", 'ulimit -S -f 1 && exec "$@"', "sh"])
    test.expect("ulimit -S -f 1", got, 0, "closed: lf")
    one_error(test, "-f 1000", "hard")


def one_second(test):
    # A set-up that takes longer, which no load of the machine makes
    # quicker.
    got = test.check("slow-setup", SELF, SELF, test.path("loop"),
                     env=test.env(PROVER_TIMEOUT="000000000001",
                                  PROVER_SETUP_TIMEOUT="000000000001"))
    test.expect("PROVER_SETUP_TIMEOUT=000000000001", got, 1, "error: slow-setup: its set-up ran "
                "longer than PROVER_SETUP_TIMEOUT, 1 s: sleep 30")


def no_sandbox(test):
    need("unshare")
    # A user namespace whose user may make no more: bubblewrap, run by
    # a user who is not root, can make none.
    script = ('echo 1 >/proc/sys/user/max_user_namespaces && exec unshare --user "$@"')
    work = test.path("open")
    os.makedirs(work)
    os.chmod(work, 0o777)
    probe = subprocess.run(["unshare", "--user", "--map-root-user", "sh", "-c", script, "sh",
                            "true"], capture_output=True)
    if probe.returncode != 0:
        print("not tried here: no user namespace can be made to take away the user's")
        raise Skip(77)
    done = subprocess.run(["unshare", "--user", "--map-root-user", "sh", "-c", script, "sh",
                           *CHECKER, "lf", SELF, SELF, f"{work}/loop"], env=test.env(),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    test.expect("no sandbox", (done.returncode, done.stdout.decode()), 1,
                "error: bubblewrap cannot make the sandbox of a step")


def wine_crash(test):
    need("x86_64-w64-mingw32-gcc", "/usr/lib/wine/wine64")
    text = c_text(test, "crash.c", 'int main(void){volatile int*p=0;puts("abc");*p=1;return 0;}')
    got = test.check("mingw", text, str(TESTS / "close-loop" / "abc"), test.path("loop"),
                     env=test.env(PROVER_TABLE=str(SOURCE / "provers" / "provers"),
                                  PROVER_TIMEOUT="20"), limit=120)
    test.expect("a Windows program that crashes", got, 5, "run failed: mingw: ",
                CONTROL + "mingw")
    # The debugger writes its report where the program writes.
    output = pathlib.Path(test.path("loop", "output")).read_bytes()
    if "timed out" in got[1] or b"Unhandled exception" in output:
        test.fail(f"a Windows program that crashes waited for a debugger:\n{got[1]}")


def wine_client(test):
    need("x86_64-w64-mingw32-gcc", "/usr/lib/wine/wine64")
    # The first run writes its text, then wine's message of a lost server;
    # the second writes the text alone.
    text = c_text(test, "lost.c", 'int main(void){FILE*f=fopen("tried","r");fputs("abc",stdout);'
                  'if(!f){fopen("tried","w");fputs("wine client error:c4: read: Connection '
                  'reset by peer\\n",stderr);}return 0;}')
    got = test.check("mingw", text, str(TESTS / "close-loop" / "abc"), test.path("loop"),
                     env=test.env(PROVER_TABLE=str(SOURCE / "provers" / "provers"),
                                  PROVER_TIMEOUT="20"), limit=120)
    test.expect("a run whose wine lost its server", got, 0, "closed: mingw")


def dosbox(test):
    need("dosbox")
    folder = test.path("dosbox")
    os.makedirs(test.path("dosbox", "dos", "c"))
    pathlib.Path(folder, "dos", "c", "notes").write_text("theirs\n")
    pathlib.Path(folder, "dos", "dosbox.conf").write_text("theirs\n")
    pathlib.Path(folder, "EXIT.COM").write_bytes(b"\xb8\x00\x4c\xcd\x21")
    runner = str(SOURCE / "provers" / "dosbox.sh")
    done = subprocess.run([runner, "EXIT.COM"], cwd=folder, capture_output=True, timeout=120)
    if done.returncode != 0:
        test.fail(f"dosbox.sh did not run a DOS program: {done.stderr.decode()}")
    if sorted(os.listdir(test.path("dosbox", "dos"))) != ["c", "dosbox.conf"] or \
            pathlib.Path(folder, "dos", "c", "notes").read_text() != "theirs\n":
        test.fail("dosbox.sh changed a folder dos/")
    for name in ('a"b', "a\nb"):
        odd = test.path("dosbox", name)
        os.makedirs(odd)
        done = subprocess.run([runner, "-c", odd, "EXIT"], capture_output=True, timeout=120)
        if done.returncode != 1 or b"DOSBox cannot mount" not in done.stderr:
            test.fail(f"dosbox.sh took a folder {name!r}, which DOSBox cannot mount: "
                      f"{done.stderr.decode()}")


def heaptrc(test):
    need("fpc")
    text = test.path("halt.pas")
    pathlib.Path(text).write_text("program h;\nbegin\n  write('abc');\n  halt(3)\nend.\n")
    got = test.check("fpc-checks", text, str(TESTS / "close-loop" / "abc"), test.path("loop"),
                     env=test.env(PROVER_TABLE=str(SOURCE / "provers" / "provers")))
    test.expect("a Free Pascal program that halts with 3", got, 5,
                "run failed: fpc-checks: it wrote to standard error:",
                "heaptrc.sh: ./program ended with status 3")


def sanitize(test):
    need("gcc")
    broken = c_text(test, "broken.c", "void main(void) { int }")
    stub = test.path("stub")
    pathlib.Path(stub).write_text("#!/bin/sh\nexit 1\n")
    os.chmod(stub, 0o755)
    runner = str(SOURCE / "provers" / "sanitize.sh")
    for compiler, status, line in ((stub, 77, "skipped: "), ("gcc", 1, "")):
        done = subprocess.run([runner, compiler, broken, test.path("program")], cwd=test.work,
                              capture_output=True, text=True, timeout=60)
        if done.returncode != status or line not in done.stderr:
            test.fail(f"sanitize.sh {compiler} on a text that does not compile: status {status} "
                      f"expected, not {done.returncode}: {done.stderr}")


def main(argv):
    cases = {row.case: row for row in table.read(TESTS / "close-loop" / "steps")}
    if len(argv) != 2 or argv[0] not in cases:
        print("usage: steps.py CASE WORK, a CASE of close-loop/steps", file=sys.stderr)
        return 2
    work = os.path.join(argv[1])
    lock = work_folder.take(work, "steps.py", 120)  # noqa: F841
    test = Test(os.path.realpath(work))
    try:
        globals()[argv[0].replace("-", "_")](test)
    except Skip as skip:
        return skip.args[0]
    if test.failed:
        return 1
    print(f"passed: {argv[0]}: {cases[argv[0]].shows}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

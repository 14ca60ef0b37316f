#!/usr/bin/python3 -SB
"""Usage: close-loop.py PROVER TEXT EXPECTED WORK
       close-loop.py --compile COMMAND TEXT EXPECTED WORK
       close-loop.py --setup PROVER WORK

Compiles the program text TEXT with PROVER, a row of the prover table
provers/provers (or of the file PROVER_TABLE), runs it, and compares what
it writes with the file EXPECTED (lib/compare.py). With --compile,
COMMAND (run by sh -c) is the compiler instead: it makes ./program from
text.c or text.pas, as TEXT ends in .c or .pas, and the output is read as
LF. With EXPECTED "-" nothing is compared: the run only has to succeed.
With --setup, only PROVER's set-up runs, so that the checks that share it
need not wait for it one by one.

The work is done in the folder WORK (lib/work_folder.py). TEXT and
EXPECTED are read first, and may not be inside WORK; EXPECTED stays with
the checker, out of every step's reach. Each step, the set-up, the
compile and the run, runs in a sandbox of its own (lib/sandbox.py): the
compile sees the text as text.c or text.pas, the run sees its program and
not the text. The output is left in WORK/output.

The written programs set no exit status of their own (void main), so it
is not judged. They write nothing to standard error: anything there is a
runtime's or a checking tool's report, and the run has failed. It has
also failed when it writes nothing.

The compile and the run each have PROVER_TIMEOUT seconds (300). A
prover's set-up (its row's setup command: a part of its compiler built
once into the folder PROVER_CACHE, by default prover-cache beside WORK,
or wine's prefix), and the wait for another check of WORK, have a limit
of their own, PROVER_SETUP_TIMEOUT seconds (900). PROVER_SET_UP may name
the report of a --setup check of the same prover and folders (the demo's
rows run after their set-up's): where it says "set up: PROVER", the
set-up is taken as made, and the check goes straight to the compile.

Once the prover's tools are there and set up, the report ends with what
proved it, a line "version: ..." for each tool of its row's versions
field (lib/versions.py), then "time: compile S s, run S s". With
--compile, PROVER_VERSIONS gives the field (say "gcc --version"); unset,
the command's first word is named with no line of its own.

The report's first line starts with the word of its outcome, and the
status tells it too: tools/outcomes lists them.
"""

import os
import pathlib
import shutil
import sys
import threading

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "lib"))

import bounded  # noqa: E402
import compare  # noqa: E402
import outcomes  # noqa: E402
import packages  # noqa: E402
import provers  # noqa: E402
import sandbox  # noqa: E402
import table  # noqa: E402
import versions  # noqa: E402
import work_folder  # noqa: E402

SOURCE = HERE.parent
USAGE = ["usage: close-loop.py PROVER TEXT EXPECTED WORK",
         "       close-loop.py --compile COMMAND TEXT EXPECTED WORK",
         "       close-loop.py --setup PROVER WORK"]
# What a run writes is kept to what the comparison can use: the expected
# text and 16 MiB more, or 64 MiB where nothing is compared.
MORE = 16 << 20
NOTHING_COMPARED = 64 << 20
# Wine's prefix is the tools' own: one they made holds this mark (or,
# made by earlier tools, its set-up's version).
PREFIX_MARK = ".wine-prefix"
# The open files a check's steps need: wine takes the most, about 190
# (with 160, a Windows program's run fails).
DESCRIPTORS = 256


class End(Exception):
    """The check ends with the outcome WORD, its lines said already."""

    def __init__(self, word, ci=False):
        super().__init__(word)
        self.word = word
        self.ci = ci


def say(*lines, to=sys.stdout):
    for line in lines:
        print(line, file=to)
    to.flush()


def fail(why):
    say(f"error: {why}", to=sys.stderr)
    raise End("error")


def absolute(path):
    return path if path == "-" or path.startswith("/") else os.path.join(os.getcwd(), path)


def shown_seconds(value):
    return f"{value:g}"


class Check:
    def __init__(self, name, row, text, expected, work, limit, setup_limit, own=False):
        self.name, self.row, self.own = name, row, own
        self.text, self.expected, self.work = text, expected, work
        self.limit, self.setup_limit = limit, setup_limit
        self.source_name = "text.c" if row["language"] == "c" else "text.pas"
        self.took = ""
        self.versions = []

    # missing WHAT: the prover is not installed; its Debian packages, where
    # the table names them, in place of those a runner of provers/ names.
    # A tool whose packages are all installed is one that PATH does not
    # find, or a file that is not there: installing is no advice, and the
    # line says so instead.
    def missing(self, what):
        names = self.row["packages"].split()
        if names:
            what = what.split(" (Debian package")[0]
            there = what.removesuffix(" is not installed")
            plural = "packages" if len(names) > 1 else "package"
            if all(packages.installed(name) for name in names):
                if there.startswith("/"):
                    what = f"{there} is not there, though its Debian"
                else:
                    what = (f"{there} is not found on PATH ({os.environ['PATH']}), "
                            "though its Debian")
                verb = "are" if len(names) > 1 else "is"
                what += f" {plural} {' '.join(names)} {verb} installed"
            else:
                what += f" (Debian {plural} {' '.join(names)})"
        say(f"not installed: {self.name}")
        line, status = packages.missing_line(what)
        say(line)
        raise End("not installed", ci=status != packages.SKIP)

    def skip_line(self, log):
        """The line "skipped: WHAT" that a runner of provers/ that finds its
        tool missing ends its log with, or None."""
        try:
            with open(log, "rb") as file:
                last = (file.read().decode("utf-8", "replace").splitlines() or [""])[-1]
        except OSError:
            return None
        return last.removeprefix("skipped: ") if last.startswith("skipped: ") else None

    def fail_if_full(self, folder):
        """A full disk, or a WORK that cannot be written, fails any step:
        then nothing is said of the text."""
        room = os.path.join(folder, ".room")
        try:
            with open(room, "wb") as file:
                file.write(bytes(65536))
                file.flush()
                os.fsync(file.fileno())
            os.unlink(room)
            return
        except OSError:
            try:
                os.unlink(room)
            except OSError:
                pass
        fail(f"the work folder {self.work} cannot take more (a full disk, or no write "
             "access): the check could not be made")

    def step(self, kind, command, folder, limit, log, stdout=None, file_size=None):
        with open(log, "wb") as err:
            out = err if stdout is None else stdout
            try:
                return sandbox.step(kind, command, self.folders, folder, limit, out, err,
                                    hidden=self.hidden, file_size=file_size)
            except sandbox.Unavailable as why:
                fail(str(why))

    def setup(self):
        command = self.row["setup"]
        if command == "-":
            return
        log = os.path.join(self.work, "setup.log")
        # The folders that a set-up writes are there to be given to it;
        # a prefix made here is marked as the tools' own.
        try:
            os.makedirs(self.folders.cache, exist_ok=True)
            if not os.path.lexists(self.folders.prefix):
                os.makedirs(self.folders.prefix)
                with open(os.path.join(self.folders.prefix, PREFIX_MARK), "w") as mark:
                    mark.write("Made by close-loop.py: wine's prefix of the checks\n")
        except OSError:
            pass
        result = self.step("setup", command, self.work, self.setup_limit, log)
        if result.status == 0:
            return
        if result.status == 77 and self.skip_line(log):
            self.missing(self.skip_line(log))
        self.fail_if_full(self.work)
        if result.timed_out:
            fail(f"{self.name}: its set-up ran longer than PROVER_SETUP_TIMEOUT, "
                 f"{shown_seconds(self.setup_limit)} s: {command}")
        say(f"error: {self.name}: its set-up failed: {command}", to=sys.stderr)
        with open(log, "rb") as file:
            sys.stderr.buffer.write(file.read())
        raise End("error")

    def attempt(self, folder, text, expected, shown):
        """Compiles TEXT, the bytes of the text, in FOLDER, runs it and
        compares its output with EXPECTED, bytes or None; SHOWN names the
        text in the report. Returns the outcome's word and the report's
        lines, and sets took to its times."""
        source = os.path.join(folder, self.source_name)
        try:
            with open(source, "wb") as file:
                file.write(text)
        except OSError:
            self.fail_if_full(folder)
            fail(f"cannot write the text into {folder}")
        log = os.path.join(folder, "compile.log")
        result = self.step("compile", self.row["compile"], folder, self.limit, log)
        self.took = f"compile {result.seconds:.2f} s"
        # The run sees its program, not the text, whatever the compile made
        # of its name.
        if os.path.lexists(source):
            work_folder.remove(source)
        if result.status != 0:
            if result.status == 77 and self.skip_line(log):
                self.missing(self.skip_line(log))
            self.fail_if_full(folder)
            lines = [f"does not compile: {self.name}: {shown}"]
            if result.timed_out:
                lines.append("the compile ran longer than PROVER_TIMEOUT, "
                             f"{shown_seconds(self.limit)} s, and was ended")
            return "does not compile", lines, read(log)
        # The command given makes ./program, as it says it does.
        if self.own and not os.path.lexists(os.path.join(folder, "program")):
            return "does not compile", [f"does not compile: {self.name}: {shown}: it made no "
                                        "./program"], b""

        cap = NOTHING_COMPARED if expected is None else len(expected) + MORE
        output = os.path.join(folder, "output")
        log = os.path.join(folder, "run.log")
        try:
            with open(output, "wb") as out:
                result = self.step("run", self.row["run"], folder, self.limit, log, stdout=out,
                                   file_size=cap + 1)
        except OSError:
            self.fail_if_full(folder)
            fail(f"cannot write the output into {folder}")
        self.took += f", run {result.seconds:.2f} s"
        self.fail_if_full(folder)
        with open(output, "rb") as file:
            wrote = file.read(cap + 1)
        over = cap if len(wrote) > cap else None
        errors = read(log)
        if result.timed_out:
            return "run failed", [f"run failed: {self.name}: timed out after "
                                  f"{shown_seconds(self.limit)} s"], errors
        if result.status == 77 and not wrote and self.skip_line(log):
            self.missing(self.skip_line(log))
        if errors and over is None:
            return "run failed", [f"run failed: {self.name}: it wrote to standard error:"], errors
        if not wrote:
            return "run failed", [f"run failed: {self.name}: it wrote nothing"], b""
        if expected is None:
            return "ran", [f"ran: {self.name}: nothing compared; the output is {output}"], b""
        lines = compare.compare(wrote[:cap] if over else wrote, expected, self.name,
                                self.expected, self.row["compare"], over)
        if lines is None:
            return "closed", [f"closed: {self.name}"], b""
        return "differs", lines, b""


def read(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return b""


def lines_of(data):
    return data.decode("utf-8", "replace").splitlines()


def wine_prefix(path):
    """PATH, wine's prefix, where it is the tools' own, or one that does
    not exist yet; any other is refused and left as it is."""
    real = os.path.realpath(path)
    if not os.path.lexists(real):
        return real
    if not os.path.isdir(real):
        fail(f"PROVER_WINEPREFIX={path} is not a folder: left as it is; name a folder "
             "that the tools made, or one that does not exist yet")
    names = os.listdir(real)
    if names and PREFIX_MARK not in names and "setup.version" not in names:
        fail(f"PROVER_WINEPREFIX={path} is a folder that the tools did not make (it holds "
             f"no {PREFIX_MARK}): left as it is; name one that they made, or one that does "
             "not exist yet")
    return real


def set_up(name):
    """Whether the report that PROVER_SET_UP names says NAME is set up."""
    report = os.environ.get("PROVER_SET_UP")
    if not report:
        return False
    try:
        with open(report, "rb") as file:
            first = file.readline(4096)
    except OSError:
        return False
    return first.rstrip(b"\n") == f"set up: {name}".encode()


def descriptors():
    """Raises the limit of open files to what a check needs, where it can;
    where it cannot, says so."""
    import resource
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft != resource.RLIM_INFINITY and soft < DESCRIPTORS:
        if hard == resource.RLIM_INFINITY or hard >= DESCRIPTORS:
            resource.setrlimit(resource.RLIMIT_NOFILE, (DESCRIPTORS, hard))
        else:
            fail(f"the check's steps need {DESCRIPTORS} open files, and ulimit -n is "
                 f"{hard}: raise it (ulimit -n {DESCRIPTORS})")


def limits():
    """Lifts the caller's soft limits of a step's files, time and memory to
    the hard ones: a compile or run that such a limit ends would be the
    text's outcome. A hard limit of file sizes is an error, since the run's
    own is set above it."""
    import resource
    for which in (resource.RLIMIT_FSIZE, resource.RLIMIT_CPU, resource.RLIMIT_AS,
                  resource.RLIMIT_DATA):
        soft, hard = resource.getrlimit(which)
        if soft != hard:
            resource.setrlimit(which, (hard, hard))
    hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
    if hard != resource.RLIM_INFINITY:
        fail(f"the check's steps write files of any size, and ulimit -f is {hard // 1024}: "
             "lift it (ulimit -f unlimited)")


def check(argv):
    only_setup = False
    if len(argv) == 5 and argv[0] == "--compile":
        pass
    elif len(argv) == 3 and argv[0] == "--setup" and not argv[1].startswith("-"):
        only_setup = True
        argv = [argv[1], "-", "-", argv[2]]
    elif len(argv) != 4 or argv[0].startswith("-"):
        say(*USAGE, to=sys.stderr)
        raise End("usage")
    # Its files are of use to it whatever the umask.
    os.umask(os.umask(0) & 0o077)
    descriptors()
    limits()
    try:
        limit = bounded.seconds("PROVER_TIMEOUT", os.environ.get("PROVER_TIMEOUT", "300"))
        setup_limit = bounded.seconds("PROVER_SETUP_TIMEOUT",
                                      os.environ.get("PROVER_SETUP_TIMEOUT", "900"))
        bounded.grace()
    except bounded.SettingError as error:
        fail(str(error))
    os.environ["PROVER_SETUP_TIMEOUT"] = os.environ.get("PROVER_SETUP_TIMEOUT", "900")
    os.environ["PATH"] = f"{SOURCE}/provers:{HERE}:{os.environ.get('PATH', '/usr/bin:/bin')}"

    own = argv[0] == "--compile"
    if own:
        command = argv[1]
        if argv[2].endswith(".c"):
            language = "c"
        elif argv[2].endswith(".pas"):
            language = "pascal"
        else:
            fail(f"{argv[2]}: a text ends in .c or .pas")
        words = command.split()
        field = os.environ.get("PROVER_VERSIONS") or f"{words[0] if words else ''} -"
        row = {"name": command, "language": language, "packages": "", "setup": "-",
               "compile": command, "run": "./program", "compare": "lf", "versions": field}
        argv = argv[2:]
    else:
        path = absolute(os.environ.get("PROVER_TABLE") or str(SOURCE / "provers" / "provers"))
        if not os.path.isfile(path) or not os.access(path, os.R_OK):
            fail(f"no prover table {path}")
        try:
            row = provers.rows(path, argv[0])[0].fields
        except table.TableError as error:
            fail(str(error))
        argv = argv[1:]
    name = row["name"]

    # The inputs. A text's name may say its language; it must not say the
    # other one.
    text, expected, work = argv
    if row["language"] == "c" and text.endswith(".pas"):
        fail(f"{absolute(text)} is a Pascal text, and {name} proves C texts")
    if row["language"] == "pascal" and text.endswith(".c"):
        fail(f"{absolute(text)} is a C text, and {name} proves Pascal texts")
    if not work:
        fail("no work folder given: name a folder")
    if text == "-" and not only_setup:
        fail("TEXT is -: give the file of a text")
    text, expected = absolute(text), absolute(expected)
    work = os.path.join(os.getcwd(), work) if work == "-" else absolute(work)
    inside = os.path.realpath(work) + "/"
    inputs = {}
    for file in (text, expected):
        if file == "-":
            continue
        if os.path.isdir(file):
            fail(f"{file} is a folder: give a file")
        if not os.path.isfile(file):
            fail(f"{file} is not a file (a pipe, a device or nothing): give a file")
        if not os.access(file, os.R_OK):
            fail(f"cannot read the file {file}")
        if os.path.realpath(file).startswith(inside):
            fail(f"{file} is inside the work folder {work}, which is emptied first: give a "
                 "file outside it")
    for file in (text, expected):
        if file != "-":
            try:
                with open(file, "rb") as given:
                    inputs[file] = given.read()
            except OSError as error:
                fail(f"cannot read the file {file}: {error.strerror}")
    prefix = wine_prefix(absolute(os.environ.get("PROVER_WINEPREFIX")
                                  or str(SOURCE / "build" / "wine")))

    the = Check(name, row, text, expected, work, limit, setup_limit, own)
    # A first word with a slash is made here, by the compile command.
    for command in (row["setup"], row["compile"], row["run"]):
        words = command.split()
        tool = words[0] if words else "-"
        # An assignment is no tool.
        if (tool != "-" and "/" not in tool and tool not in sandbox.SHELL_WORDS
                and not sandbox.ASSIGNMENT.match(tool) and shutil.which(tool) is None):
            the.missing(f"{tool} is not installed")

    try:
        lock = work_folder.take(work, "close-loop.py", setup_limit)
    except work_folder.Refused as why:
        fail(str(why))
    cache = absolute(os.environ.get("PROVER_CACHE")
                     or os.path.join(os.path.dirname(work), "prover-cache"))
    kept = os.path.join(cache, "versions")
    the.folders = sandbox.Folders(work=work, source=str(SOURCE), cache=cache, prefix=prefix,
                                  shared=row["setup"] != "-")
    the.hidden = [file for file in (text, expected) if file != "-"]
    the.lock = lock
    if only_setup or not set_up(name):
        the.setup()
    if only_setup:
        say(f"set up: {name}")
        raise End("set up")

    # What proved it, and the time of the check's own work, are told
    # last, whatever the outcome; dpkg is asked meanwhile. A check that
    # ends with none (interrupted, say) tells neither: its report's first
    # line is its own.
    try:
        told = versions.ask(row["versions"], os.path.join(work, ".versions"), kept)
    except OSError:
        the.fail_if_full(work)
        raise
    asked = {}

    def ask():
        try:
            asked["lines"] = versions.lines(told, kept)
        except BaseException as error:  # raised again by the check's thread
            asked["error"] = error
    meanwhile = threading.Thread(target=ask)
    meanwhile.start()
    try:
        return finish(the, inputs)
    except End:
        meanwhile.join()
        if isinstance(asked.get("error"), OSError):
            the.fail_if_full(work)
        elif "error" in asked:
            raise asked["error"] from None
        else:
            say(*asked["lines"])
        if the.took:
            say(f"time: {the.took}")
        raise


def finish(the, inputs):
    expected = None if the.expected == "-" else inputs[the.expected]
    word, lines, log = the.attempt(the.work, inputs[the.text], expected, the.text)
    if word in ("closed", "ran"):
        say(*lines)
        raise End(word)
    # The text's failure is the text's only where the prover, here,
    # compiles and runs a control program of its language, which writes
    # its own text, and that closes.
    control = SOURCE / "provers" / "control" / f"control.{the.source_name.split('.')[1]}"
    text_took = the.took
    folder = os.path.join(the.work, "control")
    try:
        # What the text's run left by that name is not the control's.
        if os.path.lexists(folder):
            work_folder.remove(folder)
        os.mkdir(folder)
        own = control.read_bytes()
    except OSError:
        the.fail_if_full(the.work)
        fail(f"cannot copy {control}")
    control_word, control_lines, control_log = the.attempt(folder, own, own, str(control))
    the.took = text_took
    report = lines + lines_of(log)
    if control_word == "closed":
        say(*report)
        say(f"control: closed: {the.name} compiles and runs the control program {control}")
        raise End(word)
    say(f"error: {the.name}: its control program fails too ({control_word}), so nothing is "
        f"said of the text ({word})",
        f"the control, {control}, in {folder}:",
        *("  " + line for line in control_lines + lines_of(control_log)),
        "the text:",
        *("  " + line for line in report), to=sys.stderr)
    raise End("error")


def main(argv):
    bounded.on_signals()
    name = argv[1] if len(argv) > 1 and argv[0] in ("--setup", "--compile") else \
        argv[0] if argv else ""
    try:
        try:
            check(argv)
            word, ci = "error", False
        except End as end:
            word, ci = end.word, end.ci
    except bounded.Stopped as stop:
        say(f"interrupted: {name}: the check was not made", to=sys.stderr)
        return stop.status
    except OSError as error:
        if error.errno == 24:
            say(f"error: too many open files: raise ulimit -n to {DESCRIPTORS}", to=sys.stderr)
        else:
            say(f"error: {error}", to=sys.stderr)
        word, ci = "error", False
    return outcomes.by_word(word).exit_status(ci)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

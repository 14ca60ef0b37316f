"""What the tests in Python share: the source tree and its tools/lib on
sys.path, a test's work folder, its tables of cases (read by the one
table reader), its failures, and its skip.

A test says each failure on a line of its own, and at the end either
that it failed (status 1) or the one line that says what passed.
"""

import os
import pathlib
import shutil
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[1]
TOOLS = SOURCE / "tools"
sys.path.insert(0, str(TOOLS / "lib"))

import packages  # noqa: E402
import table  # noqa: E402

MARK = ".work-folder"


def work(path):
    """PATH made an empty folder of the test's, marked as such: a folder
    that holds no mark and something else is refused."""
    path = pathlib.Path(path).absolute()
    if path.is_symlink() or (path.exists() and not path.is_dir()):
        sys.exit(f"error: {path} is not a folder: left as it is")
    if path.is_dir():
        entries = [entry.name for entry in path.iterdir()]
        if entries and MARK not in entries:
            sys.exit(f"error: {path} holds files that no test made: left as it is")
        for entry in path.iterdir():
            if entry.name == MARK:
                continue
            if entry.is_dir() and not entry.is_symlink():
                shutil.rmtree(entry)
            else:
                entry.unlink()
    path.mkdir(parents=True, exist_ok=True)
    (path / MARK).write_text("Made by a test, which empties this folder on each run.\n")
    return path


def cases(text, name):
    """The rows of TEXT, a table of cases of the test NAME."""
    return table.parse(text, name)


def need(*tools, failures=None):
    """Ends the test as a skip (or with CI=true a failure) where a TOOL is
    not there; as a failure where FAILURES, of what ran before, has any."""
    missing = packages.need(*tools)
    if missing:
        print(missing[0])
        sys.exit(1 if failures and failures.count else missing[1])


def run(argv, **options):
    """ARGV's run, its output and standard error together, as text."""
    options.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, check=False, **options)


def one_line(text):
    """TEXT with its runs of spaces and line ends one space: CMake wraps
    its messages."""
    return " ".join(text.split())


def cmake_script(script, *definitions, **options):
    """cmake -D DEFINITION... -P SCRIPT."""
    argv = ["cmake"]
    for definition in definitions:
        argv += ["-D", definition]
    return run(argv + ["-P", str(script)], **options)


class Failures:
    """The failures of a test, each said as it is found."""

    def __init__(self, name):
        self.name = name
        self.count = 0

    def __call__(self, message):
        print(f"{self.name}: {message}", flush=True)
        self.count += 1

    def end(self, passed):
        """Status 1 after any failure; else PASSED, the line of what passed."""
        if self.count:
            sys.exit(1)
        print(f"passed: {passed}")
        sys.exit(0)


def environment(**changes):
    """This environment with CHANGES (None: unset)."""
    env = dict(os.environ)
    for key, value in changes.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return env


def path_without(tool, folder):
    """A PATH on which TOOL is not: FOLDER, made of links to every other
    file of PATH's folders, the first of each name as PATH finds it."""
    folder = pathlib.Path(folder)
    folder.mkdir()
    for entry in os.environ.get("PATH", "").split(":"):
        place = pathlib.Path(entry or ".").absolute()
        if not place.is_dir():
            continue
        for found in place.iterdir():
            link = folder / found.name
            if found.name != tool and not link.is_symlink():
                link.symlink_to(found)
    return str(folder)


def stand_in(path, script):
    """An executable file PATH that holds SCRIPT, a shell script."""
    path = pathlib.Path(path)
    path.write_text("#!/bin/sh\n" + script)
    path.chmod(0o755)

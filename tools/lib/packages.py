"""What is installed, and what to install: the Debian packages of
tools/tools (one tool a row) and of the prover table, and the one rule of
a tool that is missing.

A missing tool is a skip, status 77, which CTest shows; CI installs every
package, so where CI=true it is a failure instead, status 1.
"""

import os
import pathlib
import shutil
import subprocess
import sys

import table

SOURCE = pathlib.Path(__file__).resolve().parents[2]
TOOLS = SOURCE / "tools" / "tools"
SKIP = 77


def match(pattern, text):
    """What the one * of PATTERN matched in TEXT ("" for a pattern with
    none), or None where it does not match. No other character is special."""
    if "*" not in pattern:
        return "" if pattern == text else None
    head, _, tail = pattern.partition("*")
    if len(text) >= len(head) + len(tail) and text.startswith(head) and text.endswith(tail):
        return text[len(head):len(text) - len(tail)]
    return None


def package_of(tool, rows=None):
    """TOOL's Debian package, from the first row of tools/tools that
    matches it; a * of the row's package stands for what its tool's *
    matched. A TableError where no row has it."""
    for row in table.read(TOOLS) if rows is None else rows:
        matched = match(row.tool, tool)
        if matched is not None:
            return row.package.replace("*", matched, 1)
    raise table.TableError(f"{TOOLS} has no row for {tool}: add it with its Debian package")


def there(tool):
    """Whether TOOL is there: a command on PATH, or a file by its absolute
    path."""
    if os.path.isabs(tool):
        return os.path.exists(tool)
    return shutil.which(tool) is not None


def installed(package):
    """Whether dpkg has PACKAGE installed."""
    try:
        done = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                              capture_output=True, text=True, timeout=60, check=False)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return "ok installed" in done.stdout


def missing_line(what):
    """The line and the status of WHAT missing ("X is not installed
    (Debian package P)"): a skip, or with CI=true a failure."""
    if os.environ.get("CI") == "true":
        return f"{what}; with CI=true every package must be installed", 1
    return f"skipped: {what}", SKIP


def need(*tools):
    """None when every TOOL is there; else the line and the status of the
    first that is not."""
    for tool in tools:
        if not there(tool):
            try:
                name = package_of(tool)
            except table.TableError:
                name = "unknown: add it to tools/tools"
            return missing_line(f"{tool} is not installed (Debian package {name})")
    return None


def require(*tools):
    """Ends the tool that calls it with need's line and status where a
    TOOL is not there."""
    missing = need(*tools)
    if missing:
        print(missing[0])
        sys.exit(missing[1])


def as_root(command):
    """How to run COMMAND as root: with sudo only where there is one."""
    if shutil.which("sudo"):
        return f"run sudo {command}, or run it as root"
    return f"run {command} as root"


def main(argv):
    """need.py TOOL... | need.py --package TOOL | need.py --missing WHAT"""
    usage = "usage: need.py TOOL... | need.py --package TOOL | need.py --missing WHAT"
    if not argv or (argv[0] in ("--package", "--missing") and len(argv) != 2):
        print(usage, file=sys.stderr)
        return 2
    if argv[0] == "--missing":
        line, status = missing_line(argv[1])
        print(line)
        return status
    if argv[0] == "--package":
        try:
            print(package_of(argv[1]))
        except table.TableError as error:
            print(f"error: {error}", file=sys.stderr)
            return 1
        return 0
    result = need(*argv)
    if result is None:
        return 0
    print(result[0])
    return result[1]


KINDS = ("all", "provers", "tools", "base", "here")
# Without these the build cannot configure and the tests cannot build.
BASE = ("cmake", "ninja", "g++", "GTest")


def to_install(kind="all"):
    """The Debian packages that KIND needs, sorted, each once; a package
    with a * (one of each version, named only in messages) is none.
      provers  those of the prover table
      tools    those of tools/tools, and the compilers of cmake/cpus
      base     those of BASE
      here     all but what only the other CPUs of cmake/cpus need (their
               compilers, their emulators: the rows of tools/tools whose
               tool is one of their qemu programs, and the provers run
               under one of those); a package that a row of this
               machine's needs too stays
      all      provers and tools"""
    import provers

    tools = table.read(TOOLS)
    cpus = table.read(provers.CPUS)
    names = []
    if kind in ("all", "provers"):
        for row in provers.rows(gnu_types=False):
            names += row.packages.split()
    if kind in ("all", "tools"):
        names += [row.package for row in tools] + [cpu.compiler for cpu in cpus]
    if kind == "base":
        names += [row.package for row in tools if row.tool in BASE]
    if kind == "here":
        native = provers.native_cpu()
        emulators = [row.tool for row in tools
                     if any(match(row.tool, cpu.qemu) is not None
                            for cpu in cpus if cpu.arch != native)]

        def emulated(word):
            return any(match(pattern, word) is not None for pattern in emulators)

        names += [row.package for row in tools if not emulated(row.tool)]
        for row in provers.rows(gnu_types=False):
            run = row.run.split()
            if not run or not emulated(run[0]):
                names += row.packages.split()
        names += [cpu.compiler for cpu in cpus if cpu.arch == native]
    return sorted({name for name in names if "*" not in name})

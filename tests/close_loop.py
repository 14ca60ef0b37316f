#!/usr/bin/python3 -B
"""Usage: close_loop.py CASE WORK

Runs tools/close-loop.py on the case CASE of close-loop/cases, in the
folder WORK/CASE, and checks its status and report. The provers are those
of provers/provers and the stand-ins of stand-in-provers, given as one
table in PROVER_TABLE; the prover cache is PROVER_CACHE where that is
given, else the checker's own, beside the work folder. Skipped (77) when the case's prover is not
installed, unless CI=true. A prover --compile COMMAND is given as the
checker's own compiler.
"""

import os
import pathlib
import re
import subprocess
import sys

TESTS = pathlib.Path(__file__).resolve().parent
SOURCE = TESTS.parent
sys.path.insert(0, str(SOURCE / "tools" / "lib"))

import packages  # noqa: E402
import provers  # noqa: E402
import table  # noqa: E402
import work_folder  # noqa: E402

HERE = TESTS / "close-loop"


def base_of(name):
    """A text of this folder, or of texts/."""
    here = HERE / name
    return here if here.is_file() else SOURCE / "texts" / name


def figure(data, kind, expression):
    """{byte E} is the number E, {lf E} and {line E} where byte E of the
    file is when it is read with CR LF as LF, and on which line, {cr L} the
    byte of the CR that ends line L; E may use bytes, the file's size."""
    n = eval(expression, {"__builtins__": {}}, {"bytes": len(data)})  # noqa: S307
    if kind == "byte":
        return n
    if kind == "lf":
        return n - data[:n - 1].count(b"\r")
    if kind == "line":
        return 1 + data[:n - 1].count(b"\n")
    if kind == "cr":
        return sum(len(line) + 1 for line in data.split(b"\n")[:n]) - 1
    raise ValueError(f"what is {{{kind} {expression}}}?")


def figures(field, data):
    return re.sub(r"\{(\w+) ([^}]*)\}", lambda m: str(figure(data, m[1], m[2])), field)


def variant(field):
    """The bytes of a text as the table's text column gives it."""
    words = field.split()
    data = base_of(words[0]).read_bytes()
    rest = words[1:]
    if not rest:
        return data
    if rest[0] == "byte":
        at, new = int(rest[1]), " ".join(rest[3:]).encode()
        if data[at - 1:at] == new:
            raise ValueError(f"byte {at} of {words[0]} is {new} already")
        return data[:at - 1] + new + data[at:]
    if rest[:2] == ["without", "the"]:
        number = int(rest[-1])
        lines = data.split(b"\n")
        if not lines[number - 1].endswith(b"\r"):
            raise ValueError(f"line {number} of {words[0]} ends with no CR")
        lines[number - 1] = lines[number - 1][:-1]
        return b"\n".join(lines)
    if rest[:2] == ["and", "a"]:
        return data + b"\r\n"
    if rest[0] == "first":
        return data[:int(rest[1])]
    raise ValueError(f"what is {field!r}?")


def main(argv):
    if len(argv) != 2:
        print("usage: close_loop.py CASE WORK", file=sys.stderr)
        return 2
    name, work = argv[0], os.path.join(argv[1], argv[0])
    rows = table.read(HERE / "cases")
    case = table.find(rows, name)
    if case is None:
        print(f"no case {name} in {HERE / 'cases'}", file=sys.stderr)
        return 2
    # A second run of the same test waits for the first.
    lock = work_folder.take(work, "close_loop.py", 120)  # noqa: F841
    text, expected = case.text, case.expected
    data = b"" if text == "-" else base_of(text.split()[0]).read_bytes()
    text, expected, first, another = (figures(field, data) for field in
                                      (text, expected, case.first_line, case.and_a_line))
    given = []
    for field, folder in ((text, "text"), (expected, "expected")):
        if field == "-":
            given.append("-")
            continue
        os.makedirs(os.path.join(work, folder))
        path = os.path.join(work, folder, field.split()[0])
        pathlib.Path(path).write_bytes(variant(field))
        given.append(path)
    table_file = os.path.join(work, "provers")
    pathlib.Path(table_file).write_bytes((SOURCE / "provers" / "provers").read_bytes()
                                         + (TESTS / "stand-in-provers").read_bytes())
    env = {k: v for k, v in os.environ.items() if k != "CI"}
    env["PROVER_TABLE"] = table_file
    if case.environment != "-":
        env.update(setting.split("=", 1) for setting in case.environment.split())
    prover = case.prover
    args = ["--compile", prover.removeprefix("--compile ")] if prover.startswith("--compile ") \
        else [prover]
    done = subprocess.run([sys.executable, "-B", str(SOURCE / "tools" / "close-loop.py"), *args,
                           *given, os.path.join(work, "loop")], env=env, cwd=work,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    report = done.stdout.decode("utf-8", "replace")
    got = done.returncode
    print(report, end="")
    print(f"--- status {got}")
    pathlib.Path(work, "report").write_text(report)
    lines = report.splitlines() or [""]
    status = int(case.status)
    # A prover of provers/provers may be missing here; a stand-in never is.
    try:
        provers.rows(TESTS / "stand-in-provers", prover)
        real = False
    except table.TableError:
        real = True
    skipped = next((line.removeprefix("skipped: ") for line in lines
                    if line.startswith("skipped: ")), "")
    if got == 77 and status != 77 and real:
        line, code = packages.missing_line(skipped)
        print(line)
        return code
    # A case that hides one tool of a real runner skips where another of
    # its tools is missing here already.
    if (got == 77 and status == 77 and another != "-" and real
            and not any(re.search(another, line) for line in lines[1:])):
        line, code = packages.missing_line(f"{skipped}, which the case needs")
        print(line)
        return code
    failed = 0
    if got != status:
        print(f"expected status {status}")
        failed = 1
    if not re.match(first, lines[0]):
        print(f"expected a first line that matches: {first}")
        failed = 1
    if another != "-" and not any(re.search(another, line) for line in lines[1:]):
        print(f"expected a later line that matches: {another}")
        failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

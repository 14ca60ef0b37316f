#!/usr/bin/python3 -B
"""Usage: doc-versions.py RECORD DOCUMENT...
       doc-versions.py --faults RECORD WORK

A version of a tool in a document is one that the demo's record RECORD
measured: each `PACKAGE VERSION` quoted in a document, and each that a
row of the demo's table shown in it names as what proved it, is a Debian
package and version of the record, and a document that quotes any names
the record's date. No version of a compiler stands in the prose unquoted.

With --faults, documents of one fault each (FAULTS below), written into
WORK, must each fail with their line, and one without a fault must pass.
"""

import functools
import re
import sys

import cases

import provers
import table

# A row of the demo's table, up to the column of what proved it.
ROW = re.compile(r"    [^ ]+( +closed)+  +")
QUOTED = re.compile(r"`([a-z][a-z0-9.+-]* [0-9][0-9a-zA-Z+~:-]*\.[0-9a-zA-Z.+~:-]*)`")

# {measured} is a version of the record, {date} its date, {dated} the
# line that names it. The record is given a tool of its own, ownc, and
# loses its lines of /usr/share/fpcsrc, which only a row's versions name
# then.
FAULTS = """
# case          | document                                       | says
prover          | {dated}A run of mingw 1.2 is quick.            | a version above that no record gives
tool            | {dated}fpcmake 3.2 builds it.                  | a version above that no record gives
versions-tool   | {dated}Built from (fpcsrc 3.2.2).              | a version above that no record gives
record-tool     | {dated}Proved by Ownc 1.0.                     | a version above that no record gives
less-its-digits | {dated}Under wine 8.0, it runs.                | a version above that no record gives
quoted          | {dated}Proved by `gcc-12 0.0.1`.               | `gcc-12 0.0.1` is no version of
demo-row        | {dated}    gcc  closed  closed  gcc-12 0.0.1   | `gcc-12 0.0.1` is no version of
undated         | Proved by `{measured}`.                        | quotes versions, but not from the record of {date}
"""


@functools.cache
def table_names():
    """Each prover, each tool that it asks its version of, and each tool of
    tools/tools that one of its packages brings: read once, as the rows of
    every CPU ask dpkg-architecture, a Perl program, for its GNU type."""
    rows = provers.rows(cases.SOURCE / "provers" / "provers")
    found = []
    for row in rows:
        found.append(row.name)
        found += [entry.split()[0] for entry in re.split(", *", row.versions) if entry.split()]
    brought = {package for row in rows for package in row.packages.split()}
    found += [row.tool for row in table.read(cases.SOURCE / "tools" / "tools")
              if row.package in brought]
    return found


def names(record_text):
    """The names that a compiler's version follows, as the tables name
    them (table_names) and each tool of the record's versions; a path by
    its last part, and each name also by what comes before its first -,
    less the digits that end it (clang of clang-14, wine of wine64)."""
    found = table_names() + re.findall(r'(?m)^ *"([^":]*): .*; Debian package ', record_text)
    every = set()
    for name in found:
        if name == "-" or "*" in name:
            continue
        name = name.rsplit("/", 1)[-1]
        every.add(name)
        short = re.sub(r"[0-9]+$", "", name.split("-", 1)[0])
        if short:
            every.add(short)
    return every


def check(record, documents, say):
    """Says each fault of DOCUMENTS; whether there was none."""
    text = open(record, encoding="utf-8").read()
    date = re.search(r'(?m)^ *"date" : "([0-9-]*)T', text)
    if not date:
        say(f"{record}: no date")
        return False
    date = date[1]
    measured = set(re.findall(r'Debian package ([^ "]*) ([^ "]*)', text))
    measured = {f"{package} {version}" for package, version in measured}
    every = names(text)
    prose = re.compile(r"(^|[ (])(" + "|".join(map(re.escape, sorted(every)))
                       + r") [0-9]+\.[0-9]", re.IGNORECASE)
    good = True
    for document in documents:
        lines = open(document, encoding="utf-8").read().splitlines()
        quoted = {found for line in lines for found in QUOTED.findall(line)}
        for line in lines:
            row = ROW.match(line)
            if row:
                quoted.update(line[row.end():].split(", "))
        quoted.discard("")
        if quoted and not any(re.search(r"record.json. of " + re.escape(date), line)
                              for line in lines):
            say(f"{document}: quotes versions, but not from the record of {date}")
            good = False
        for version in sorted(quoted):
            if version not in measured:
                say(f"{document}: `{version}` is no version of {record}")
                good = False
        unquoted = [f"{number}:{line}" for number, line in enumerate(lines, 1)
                    if prose.search(line) and not ROW.match(line)]
        if unquoted:
            say("\n".join(unquoted))
            say(f"{document}: a version above that no record gives")
            good = False
    return good


def faults(record, work):
    work = cases.work(work)
    fail = cases.Failures("doc-versions")
    text = open(record, encoding="utf-8").read()
    record = work / "record.json"
    record.write_text("".join(line for line in text.splitlines(True)
                              if '"/usr/share/fpcsrc: ' not in line)
                      + '\n      "ownc: ownc 1.0; Debian package ownc 1.0"\n')
    date = re.search(r'(?m)^ *"date" : "([0-9-]*)T', text)[1]
    measured = " ".join(re.search(r'Debian package ([^ "]*) ([^ "]*)', text).groups())
    dated = f"As `bench/record.json` of {date} records: `{measured}`.\n"
    # A row of the demo's table may name a version as the prose may not.
    every = names(text)
    shown = next(f"{package} {version}" for package, version
                 in re.findall(r'Debian package ([^ "]*) ([^ "]*)', text)
                 if package in every and re.match(r"[0-9]+\.[0-9]", version))
    clean = work / "clean.md"
    clean.write_text(dated + f"    p  closed  {shown}\n")
    said = []
    if not check(record, [clean], said.append):
        fail(f"a document without a fault failed: {said}")
    for case in cases.cases(FAULTS, "doc-versions.py"):
        document = work / f"{case.case}.md"
        document.write_text(case.document.format(dated=dated, measured=measured) + "\n")
        said = []
        says = case.says.format(date=date)
        if check(record, [document], said.append) or not any(says in line for line in said):
            fail(f"{case.case}: said {said}, not a line with {says!r}")
    # A record without its date is said to be so.
    dateless = work / "dateless.json"
    dateless.write_text(re.sub(r'(?m)^ *"date" : .*\n', "", text))
    said = []
    if check(dateless, [clean], said.append) or said != [f"{dateless}: no date"]:
        fail(f"a record without a date: said {said}")
    fail.end("a version in the documents is the record's, and each fault is said")


def main(argv):
    if len(argv) == 3 and argv[0] == "--faults":
        return faults(argv[1], argv[2])
    if len(argv) < 2 or argv[0].startswith("-"):
        print("usage: doc-versions.py RECORD DOCUMENT... | doc-versions.py --faults RECORD WORK",
              file=sys.stderr)
        return 2
    if not check(argv[0], argv[1:], print):
        return 1
    print("passed: the documents' versions are the record's")
    return 0


sys.exit(main(sys.argv[1:]))

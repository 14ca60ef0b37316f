#!/usr/bin/python3 -B
"""Usage: prover-rows.py WORK

A prover row is checked by one rule, whoever reads it: each row of the
cases below, in a prover table of its own in the folder WORK, is refused
by the build's reading (cmake/loops.cmake) and by tools/lib/provers.py
in the same words, naming the table and the line, and a row of no
language or comparison by the checker as its error; the real
provers/provers gives both readers the same provers, in the same order.
"""

import sys

import cases

import provers

# {table} is the table's file, {other} a CPU of cmake/cpus but this
# machine's, {columns} the columns, joined by | as a header has them, and
# {given} those of the case's header. The row: NAME | LANGUAGE | coreutils | - | COMPILE | cat
# text.c | COMPARE | -.
CASES = """
# case    | name            | language | compile | compare | says
language  | odd             | cobol    | true    | exact   | {table}:2: odd: the language is c or pascal, the comparison exact or lf
compare   | odd             | c        | true    | close   | {table}:2: odd: the language is c or pascal, the comparison exact or lf
semicolon | gcc;rm          | c        | true    | lf      | {table}:2: a prover's name holds no ;: gcc;rm
dash      | -x              | c        | true    | lf      | {table}:2: a prover's name is letters, digits, ., _, + and -, not first a - or a .: -x
dot       | .x              | c        | true    | lf      | {table}:2: a prover's name is letters, digits, ., _, + and -, not first a - or a .: .x
path      | x/../../victim  | c        | true    | lf      | {table}:2: a prover's name is letters, digits, ., _, + and -, not first a - or a .: x/../../victim
star      | x*              | c        | true    | lf      | {table}:2: a prover's name is letters, digits, ., _, + and -, not first a - or a .: x*
twice     | t-{arch}        | c        | true    | lf      | {table}: a second prover t-{other}, made for a CPU of cmake/cpus
columns   | odd             | c        | true    | lf      | {table}: the columns are {columns}, not {given}
"""
HEADER = "# name | language | packages | setup | compile | run | compare | versions\n"


def main(argv):
    if len(argv) != 1:
        print("usage: prover-rows.py WORK", file=sys.stderr)
        return 2
    work = cases.work(argv[0])
    fail = cases.Failures("prover-rows")
    loops = cases.SOURCE / "cmake" / "loops.cmake"
    cpus = provers.cross_cpus()
    other = cpus[0].arch
    checker = cases.TOOLS / "close-loop.py"
    for case in cases.cases(CASES, "prover-rows.py"):
        path = work / f"{case.case}.table"
        row = (f"{case.name} | {case.language} | coreutils | - | {case.compile} | "
               f"cat text.c | {case.compare} | -\n")
        header = HEADER
        if case.case == "columns":
            header = header.replace("compare", "comparison")
        if case.case == "twice":
            row += f"t-{other} | c | coreutils | - | true | cat text.c | lf | -\n"
        path.write_text(header + row)
        says = case.says.format(table=path, other=other, columns=" | ".join(provers.COLUMNS),
                                given=header[2:].strip())
        try:
            provers.rows(path)
            fail(f"{case.case}: provers.py took the row: {row.strip()}")
        except provers.table.TableError as error:
            if str(error) != says:
                fail(f"{case.case}: provers.py said \"{error}\", not \"{says}\"")
        if case.case in ("language", "compare"):
            # The checker refuses the row too, as its error.
            text = str(cases.SOURCE / "texts" / "self.c")
            done = cases.run([str(checker), case.name, text, text, str(work / "check")],
                             env=cases.environment(PROVER_TABLE=str(path)))
            if (done.returncode != 1 or "error: " not in done.stdout
                    or "the language is c or pascal, the comparison exact or lf"
                    not in done.stdout):
                fail(f"{case.case}: the checker gave {done.returncode}, not 1 with its error: "
                     f"{done.stdout}")
        done = cases.cmake_script(loops, f"prover_table={path}")
        if done.returncode == 0:
            fail(f"{case.case}: the build took the row: {row.strip()}")
        elif says not in cases.one_line(done.stdout):
            fail(f"{case.case}: the build did not say \"{says}\": {done.stdout}")

    # The real table: the same provers, in the same order.
    done = cases.cmake_script(loops)
    if done.returncode != 0:
        fail(f"loops.cmake failed: {done.stdout}")
    built = []
    for line in done.stdout.splitlines():
        program, prover, _, _ = line.split("|")
        if program == "self":
            built.append(prover)
    checked = [row.name for row in provers.rows() if row.language == "c"]
    if built != checked:
        fail(f"the build's C provers {built}, the checker's {checked}")
    fail.end("both readers refuse a row that breaks a rule of the prover table in "
             "the same words, and read provers/provers alike")


sys.exit(main(sys.argv[1:]))

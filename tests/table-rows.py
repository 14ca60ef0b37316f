#!/usr/bin/python3 -B
"""Usage: table-rows.py TABLE WORK

The two readers of a table, tools/lib/table.py and configure's
(couplet_table of cmake/table.cmake), on TABLE: each reads every row, with
as many fields as the table's header names, alike; and each refuses a
copy that breaks a rule of the cases below (a row a field short, over,
a second of a name, no header), in the same words, naming the
copy, the line and the row. A * in a field is a character, never the
names of files, which the copies' folder WORK holds. table.py as a
program, which the shell runners read a table through, prints the columns
it is given by name, in that order, and refuses what the reader refuses,
and a column the table has not.
"""

import pathlib
import sys

import cases

import table

# How the copy's first row is changed; {row} is that row, {first} its
# first field, {first_line} its line, {bar} a |.
CASES = """
# case   | says
short    | not {fields} fields: {row}
over     | not {fields} fields: {row}
twice    | a second row of {first} (the first is line {first_line}): {row}
headless | no header line (a comment that names the columns, separated by {bar}) right before the first row
"""
READ = """include("${source}/cmake/table.cmake")
couplet_table("${file}" rows)
list(JOIN rows_columns "|" columns)
message("${columns}")
foreach(row IN LISTS rows)
  couplet_fields("${row}" "${rows_columns}" field)
  set(line "")
  set(between "")
  foreach(column IN LISTS rows_columns)
    string(APPEND line "${between}${field_${column}}")
    set(between "|")
  endforeach()
  message("${line}")
endforeach()
"""


def cmake_rows(work, path):
    """What configure reads of PATH: its columns, then its rows, a line each."""
    done = cases.cmake_script(work / "read.cmake", f"source={cases.SOURCE}", f"file={path}",
                              cwd=work)
    return done.returncode, done.stdout


def python_rows(path):
    rows = table.read(path)
    lines = ["|".join(rows[0].fields)] if rows else []
    return "\n".join(lines + ["|".join(row.fields.values()) for row in rows]) + "\n"


def program_rows(path, columns):
    """What table.py PATH COLUMN... prints, standard error too."""
    done = cases.run([str(cases.TOOLS / "lib" / "table.py"), str(path), *columns])
    return done.returncode, done.stdout


def main(argv):
    if len(argv) != 2:
        print("usage: table-rows.py TABLE WORK", file=sys.stderr)
        return 2
    given = str(pathlib.Path(argv[0]).absolute())
    work = cases.work(argv[1])
    fail = cases.Failures("table-rows")
    (work / "read.cmake").write_text(READ)
    # Files that a * taken for a pattern would name.
    for name in ("a", "b c", "x*"):
        (work / name).write_text("")
    star = work / "star"
    star.write_text("# name | field\nx | *\n* | x*\n? | [ab]*\n")
    for path in (given, star):
        status, said = cmake_rows(work, path)
        want = python_rows(path)
        if status != 0 or said != want:
            apart = [(a, b) for a, b in zip(said.splitlines(), want.splitlines()) if a != b]
            fail(f"{path}: configure read (status {status}) \"{apart[0][0] if apart else said}\", "
                 f"table.py \"{apart[0][1] if apart else want}\"")
        columns = list(table.read(path)[0].fields)[::-1]
        want = "".join("|".join(row[column] for column in columns) + "\n"
                       for row in table.read(path))
        if program_rows(path, columns) != (0, want):
            fail(f"{path}: table.py {' '.join(columns)} said {program_rows(path, columns)}, "
                 f"not {want!r}")
    columns = list(table.read(given)[0].fields)
    says = f"{given}: no column 'none': it has {', '.join(columns)}\n"
    if program_rows(given, [columns[0], "none"]) != (1, says):
        fail(f"table.py {given} {columns[0]} none said "
             f"{program_rows(given, [columns[0], 'none'])}, not (1, {says!r})")

    lines = open(given, encoding="utf-8").read().splitlines()
    rows = table.read(given)
    at = rows[0].table_line - 1
    row = lines[at]
    fields = len(rows[0].fields)
    first = next(iter(rows[0].fields.values()))
    changed = {"short": row.rsplit("|", 1)[0], "over": row + " | more", "twice": row,
               "headless": row}
    for case in cases.cases(CASES, "table-rows.py"):
        copy = work / f"{case.case}.table"
        broken = lines[:at + 1] + [changed[case.case]] + lines[at + 1:]
        if case.case == "headless":
            # The header's line is a comment of no columns.
            broken = lines[:at - 1] + ["#"] + lines[at:]
        elif case.case != "twice":
            broken = lines[:at] + [changed[case.case]] + lines[at + 1:]
        copy.write_text("\n".join(broken) + "\n")
        line = at + 2 if case.case == "twice" else at + 1
        says = f"{copy}:{line}: " + case.says.format(fields=fields, row=changed[case.case],
                                                      first=first, first_line=at + 1,
                                                      bar="|")
        try:
            table.read(copy)
            fail(f"{case.case}: table.py read {copy}")
        except table.TableError as error:
            if str(error) != says:
                fail(f"{case.case}: table.py said \"{error}\", not \"{says}\"")
        if program_rows(copy, columns[:1]) != (1, says + "\n"):
            fail(f"{case.case}: table.py as a program said {program_rows(copy, columns[:1])}")
        status, said = cmake_rows(work, copy)
        if status == 0 or cases.one_line(says) not in cases.one_line(said):
            fail(f"{case.case}: configure said (status {status}) \"{said}\", not \"{says}\"")
    fail.end(f"both readers read {given} alike, and refuse a row a field short, over, or "
             "a second of a name, and a table without its header; table.py prints "
             "the columns named")


sys.exit(main(sys.argv[1:]))

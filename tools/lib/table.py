#!/usr/bin/python3 -SB
"""The one reader of the project's tables (tools/tools, tools/outcomes,
provers/provers, cmake/cpus, the tests' tables of cases).

A table is plain text: comments start with #, blank lines are left out,
and each other line is a row of fields separated by |, with the spaces
that align them trimmed. Its header is the comment line right before its
first row, which names the columns; a row is read by those names. Every
row has as many fields as the header names, and no two rows share their
first field. A field is text and nothing else: a * in it is a character.

Run as a program, table.py TABLE COLUMN... prints each row's fields of
those columns, in that order, joined by |, for a shell runner to read.
"""

import pathlib
import sys


class TableError(Exception):
    """A table that breaks a rule: the message names the file and line."""


class Row:
    """One row: its fields by column name, and where it stands."""

    __slots__ = ("fields", "table_file", "table_line")

    def __init__(self, fields, table_file, table_line):
        self.fields, self.table_file, self.table_line = fields, table_file, table_line

    def __eq__(self, other):
        return isinstance(other, Row) and ((self.fields, self.table_file, self.table_line)
                                           == (other.fields, other.table_file, other.table_line))

    def __repr__(self):
        return f"Row({self.fields!r}, {self.table_file!r}, {self.table_line!r})"

    def __getitem__(self, column):
        return self.fields[column]

    def __getattr__(self, column):
        try:
            return self.fields[column]
        except KeyError:
            raise AttributeError(
                f"{self.table_file}: no column {column!r}: it has {', '.join(self.fields)}"
            ) from None

    def replace(self, **changes):
        return Row({**self.fields, **changes}, self.table_file, self.table_line)


def column_name(title):
    return title.strip().lower().replace(" ", "_")


def parse(text, file):
    """The rows of TEXT, the content of the table FILE."""
    header = None
    rows = []
    first = {}
    last_comment = None
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("#"):
            last_comment = line[1:]
            continue
        if not line.strip():
            continue
        if header is None:
            if last_comment is None or "|" not in last_comment:
                raise TableError(
                    f"{file}:{number}: no header line (a comment that names the "
                    f"columns, separated by |) right before the first row"
                )
            header = [column_name(title) for title in last_comment.split("|")]
        fields = [field.strip() for field in line.split("|")]
        if len(fields) != len(header):
            raise TableError(f"{file}:{number}: not {len(header)} fields: {line}")
        if fields[0] in first:
            raise TableError(
                f"{file}:{number}: a second row of {fields[0]} (the first is line "
                f"{first[fields[0]]}): {line}"
            )
        first[fields[0]] = number
        rows.append(Row(dict(zip(header, fields)), file, number))
    return rows


def read(path):
    """The rows of the table at PATH; a file that cannot be read is a
    TableError too."""
    path = pathlib.Path(path)
    try:
        text = path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as error:
        raise TableError(f"{path}: cannot read the table: {error}") from None
    return parse(text, str(path))


def find(rows, first):
    """The row whose first field is FIRST, or None."""
    for row in rows:
        if next(iter(row.fields.values())) == first:
            return row
    return None


def main(argv):
    """table.py TABLE COLUMN...: each row's COLUMNs, a row a line; a table
    that breaks a rule, or has no such column, is said on standard error,
    status 1."""
    if len(argv) < 2:
        print("usage: table.py TABLE COLUMN...", file=sys.stderr)
        return 2
    try:
        rows = read(argv[0])
    except TableError as error:
        print(error, file=sys.stderr)
        return 1
    for row in rows:
        missing = [column for column in argv[1:] if column not in row.fields]
        if missing:
            print(f"{argv[0]}: no column {missing[0]!r}: it has {', '.join(row.fields)}",
                  file=sys.stderr)
            return 1
        print("|".join(row[column] for column in argv[1:]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

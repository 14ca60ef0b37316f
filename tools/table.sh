#!/bin/sh
# Usage: table.sh TABLE FIELDS
# Prints the rows of TABLE, a table such as provers/provers or tools/tools
# (- for standard input), one a line, its fields trimmed of the spaces that
# align them and joined by |. Comments (#) and blank lines are left out.
# Every table here is read through this, and holds its rules: a row
# without FIELDS fields, or a second row of a name (its first field) that
# a row above has, stops it with the row shown and status 1.
set -u
[ $# -eq 2 ] || { echo "usage: table.sh TABLE FIELDS" >&2; exit 2; }
LC_ALL=C awk -v fields="$2" -v table="$1" '
  /^#/ || /^ *$/ { next }
  {
    row = $0
    gsub(/ *[|] */, "|", row); sub(/^ */, "", row); sub(/ *$/, "", row)
    if (split(row, field, "|") != fields) {
      printf "%s:%d: not %d fields: %s\n", table, NR, fields, $0 >"/dev/stderr"
      bad = 1
      exit
    }
    if (field[1] in first) {
      printf "%s:%d: a second row of %s (the first is line %d): %s\n", table,
        NR, field[1], first[field[1]], $0 >"/dev/stderr"
      bad = 1
      exit
    }
    first[field[1]] = NR
    print row
  }
  END { exit bad }' "$1"

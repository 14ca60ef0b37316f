#!/bin/sh
# Usage: table.sh TABLE FIELDS
# Prints the rows of TABLE, a table such as provers/provers or tools/tools,
# one a line, its fields trimmed of the spaces that align them and joined by
# |. Comments (#) and blank lines are left out. A row without FIELDS fields
# stops it, with the row shown.
set -u
[ $# -eq 2 ] || { echo "usage: table.sh TABLE FIELDS" >&2; exit 2; }
awk -v fields="$2" -v table="$1" '
  /^#/ || /^ *$/ { next }
  {
    row = $0
    gsub(/ *[|] */, "|", row); sub(/^ */, "", row); sub(/ *$/, "", row)
    if (split(row, field, "|") != fields) {
      printf "%s:%d: not %d fields: %s\n", table, NR, fields, $0 >"/dev/stderr"
      bad = 1
      exit
    }
    print row
  }
  END { exit bad }' "$1"

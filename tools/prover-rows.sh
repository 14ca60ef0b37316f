#!/bin/sh
# Usage: prover-rows.sh TABLE [NAME]
# Prints the rows of the prover table TABLE (provers/provers, or a table of
# stand-ins) as table.sh does, once every row holds: eight fields, one row
# a name, the language c or pascal, the comparison exact or lf; with NAME,
# the row of the prover NAME alone, or that there is none, naming those
# there are. Otherwise it names the first row that does not hold, and the
# status is 1. Whatever reads a prover table reads it through this.
set -u
[ $# -eq 1 ] || [ $# -eq 2 ] ||
  { echo "usage: prover-rows.sh TABLE [NAME]" >&2; exit 2; }
rows=$("$(dirname "$0")/table.sh" "$1" 8) || exit 1
# A table of no rows holds every rule: there is nothing to print.
[ -n "$rows" ] || [ $# -eq 2 ] || exit 0
printf '%s\n' "$rows" | LC_ALL=C awk -F'|' -v table="$1" -v name="${2-}" '
  $0 == "" { next }
  $2 !~ /^(c|pascal)$/ || $7 !~ /^(exact|lf)$/ {
    printf "%s: %s: the language is c or pascal, the comparison exact or lf: %s\n",
      table, $1, $0 >"/dev/stderr"
    bad = 1
    exit
  }
  { names = names " " $1; row[$1] = $0 }
  END {
    if (bad) exit 1
    if (name == "") exit 0
    if (name in row) { print row[name]; exit 0 }
    printf "no prover %s in %s, which has:%s\n", name, table, names >"/dev/stderr"
    exit 1
  }' || exit 1
[ $# -eq 2 ] || printf '%s\n' "$rows"

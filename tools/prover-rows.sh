#!/bin/sh
# Usage: prover-rows.sh TABLE
# Prints the rows of the prover table TABLE (provers/provers, or a table of
# stand-ins) as table.sh does, once every row holds: eight fields, the
# language c or pascal, the comparison exact or lf. Otherwise it names the
# first row that does not, and the status is 1. The build and close-loop.sh
# both read the provers through this.
set -u
[ $# -eq 1 ] || { echo "usage: prover-rows.sh TABLE" >&2; exit 2; }
rows=$("$(dirname "$0")/table.sh" "$1" 8) || exit 1
# A table of no rows holds every rule: there is nothing to print.
[ -n "$rows" ] || exit 0
printf '%s\n' "$rows" | awk -F'|' -v table="$1" '
  $2 !~ /^(c|pascal)$/ || $7 !~ /^(exact|lf)$/ {
    printf "%s: %s: the language is c or pascal, the comparison exact or lf: %s\n",
      table, $1, $0 >"/dev/stderr"
    exit 1
  }' || exit 1
printf '%s\n' "$rows"

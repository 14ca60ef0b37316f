#!/bin/sh
# Usage: outcomes.sh SOURCE
# The table of the checker's outcomes in doc/provers.md is that of
# tools/outcomes: a line for each row, its status, its first line and what
# follows, and one more for a status with CI=true of its own, in order.
set -u
[ $# -eq 1 ] || { echo "usage: outcomes.sh SOURCE" >&2; exit 2; }
source=$1
rows=$("$source/tools/table.sh" "$source/tools/outcomes" 6) || exit 1
want=$(printf '%s\n' "$rows" | while IFS='|' read -r _ status ci _ line then; do
  printf '| %s | `%s` | %s |\n' "$status" "$line" "$then"
  [ "$ci" = - ] ||
    printf '| %s | `%s` | the same with `CI=true`, where it is a failure |\n' "$ci" "$line"
done)
got=$(sed -n '/^| status | first line | |$/,/^$/p' "$source/doc/provers.md" |
  sed '1,2d;/^$/d')
[ "$got" = "$want" ] || {
  printf "doc/provers.md's table of outcomes is not that of tools/outcomes,\n%s\n" \
    "$want"
  printf 'but:\n%s\n' "$got"
  exit 1
}
echo "passed: doc/provers.md shows the outcomes of tools/outcomes"

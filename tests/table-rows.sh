#!/bin/sh
# Usage: table-rows.sh TABLE WORK
# The one table reader on TABLE: it reads every row with as many fields as
# the table's header (the comment line right before its first row) names,
# and refuses a copy with one row a field short, or a field over, naming
# the copy, the line and the row. The copies are made in the folder WORK.
set -u
[ $# -eq 2 ] || { echo "usage: table-rows.sh TABLE WORK" >&2; exit 2; }
table=$1 work=$2
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
. "$source/tools/lib/work-folder.sh"
# A second run of the same test waits for the first.
work_folder "$work" table-rows.sh 120 || exit 1

# The header's fields, and the line of the first row.
# shellcheck disable=SC2046 # two numbers
set -- $(awk -F'|' '/^#/ { fields = NF; next } /^ *$/ { next }
  { print fields, NR; exit }' "$table")
fields=${1:-0} first=${2:-0}
[ "$fields" -ge 2 ] || { echo "$table: no header line before a row"; exit 1; }
"$source/tools/table.sh" "$table" "$fields" >/dev/null ||
  { echo "$table: not every row has the header's $fields fields"; exit 1; }

row=$(sed -n "${first}p" "$table")
failed=0
for broken in "$(printf '%s' "$row" | sed 's/|[^|]*$//')" "$row | more"; do
  copy=$work/table
  { sed -n "1,${first}p" "$table" && printf '%s\n' "$broken" &&
    sed "1,${first}d" "$table"; } >"$copy" || exit 1
  "$source/tools/table.sh" "$copy" "$fields" >/dev/null 2>"$work/error"
  status=$?
  cat "$work/error"
  expected="$copy:$((first + 1)): not $fields fields: $broken"
  if [ $status -eq 0 ] || [ "$(cat "$work/error")" != "$expected" ]; then
    echo "expected a failure with: $expected"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "passed: $table refuses a row a field short or over"
exit $failed

#!/bin/sh
# Usage: prover-rows.sh WORK
# A prover row with a language or a comparison that no prover has is
# refused in the same words by close-loop.sh (as its error) and by the
# build's reading of the provers, naming the table, the prover and the
# row. The tables are made in the folder WORK.
set -u
[ $# -eq 1 ] || { echo "usage: prover-rows.sh WORK" >&2; exit 2; }
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
. "$source/tools/lib/work-folder.sh"
work_folder "$1" prover-rows.sh 120 || exit 1
work=$work_dir
failed=0
for row in 'odd | cobol | coreutils | - | true | cat text.c | exact | -' \
  'odd | c | coreutils | - | true | cat text.c | close | -'; do
  table=$work/provers
  printf '%s\n' "$row" >"$table" || exit 1
  trimmed=$(printf '%s' "$row" | sed 's/ | /|/g')
  expected="$table: odd: the language is c or pascal, the comparison exact or lf: $trimmed"
  PROVER_TABLE=$table "$source/tools/close-loop.sh" odd \
    "$source/texts/self.c" "$source/texts/self.c" "$work/check" \
    >"$work/report" 2>&1
  status=$?
  if [ $status -ne 1 ] || ! grep -qxF "error: $expected" "$work/report"; then
    echo "close-loop.sh gave $status, not 1 with: error: $expected"
    cat "$work/report"
    failed=1
  fi
  cmake -D prover_table="$table" -P "$source/cmake/loops.cmake" \
    >"$work/report" 2>&1 && {
    echo "the build read the row: $row"
    failed=1
  }
  # CMake wraps its message: read it as one line.
  tr -s ' \n' '  ' <"$work/report" | grep -qF "$expected" || {
    echo "the build did not say: $expected"
    cat "$work/report"
    failed=1
  }
done
[ $failed -eq 0 ] && echo "passed: both readers refuse a row of no language or comparison"
exit $failed

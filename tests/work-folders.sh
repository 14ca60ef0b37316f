#!/bin/sh
# Usage: work-folders.sh WORK
# close-loop.sh works only in a folder of its own: in WORK, a folder that
# holds a file of someone else's is refused and left as it is, and so is a
# file; a folder it made before is emptied and reused, and so is an empty
# one.
set -u
[ $# -eq 1 ] || { echo "usage: work-folders.sh WORK" >&2; exit 2; }
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
work=$1
. "$source/tools/work-folder.sh"
work_folder "$work" work-folders.sh || exit 1
PROVER_TABLE=$source/tests/close-loop/provers
export PROVER_TABLE
# close-loop.sh with the stand-in that writes its text, into the folder $1.
loop() {
  sh "$source/tools/close-loop.sh" lf "$source/texts/self.c" \
    "$source/texts/self.c" "$1" >"$work/report" 2>&1
  status=$?
  cat "$work/report"
  return $status
}
failed=0
fail() { echo "FAILED: $*"; failed=1; }

mkdir "$work/theirs" && echo "their notes" >"$work/theirs/notes" || exit 1
loop "$work/theirs"
[ $? -eq 1 ] || fail "a folder of someone else's: status 1 expected"
grep -q '^error: .*/theirs holds files that close-loop.sh did not make' \
  "$work/report" || fail "a folder of someone else's: no message"
[ "$(cat "$work/theirs/notes")" = "their notes" ] &&
  [ "$(ls -A "$work/theirs")" = notes ] ||
  fail "a folder of someone else's was changed"

echo "their notes" >"$work/a-file" || exit 1
loop "$work/a-file"
[ $? -eq 1 ] || fail "a file: status 1 expected"
[ "$(cat "$work/a-file")" = "their notes" ] || fail "a file was changed"

loop "$work/ours" || fail "a new folder: closed expected"
[ -f "$work/ours/.work-folder" ] || fail "a new folder holds no mark"
echo stale >"$work/ours/stale" || exit 1
loop "$work/ours" || fail "a folder made before: closed expected"
[ ! -e "$work/ours/stale" ] || fail "a folder made before was not emptied"

mkdir "$work/empty" || exit 1
loop "$work/empty" || fail "an empty folder: closed expected"
[ -f "$work/empty/.work-folder" ] || fail "an empty folder holds no mark"
exit $failed

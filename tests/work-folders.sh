#!/bin/sh
# Usage: work-folders.sh WORK
# close-loop.sh works only in a folder of its own, and changes nothing of
# a user's. In WORK: a folder that holds a file of someone else's is
# refused and left as it is, whatever the file's name, and so are a file
# and a link; a folder it made before is emptied and reused, and so is an
# empty one; names that a shell may take for something else are folders
# like any other. TEXT and EXPECTED are files outside WORK, and a setting
# is refused on one line.
set -u
unset CDPATH
[ $# -eq 1 ] || { echo "usage: work-folders.sh WORK" >&2; exit 2; }
source=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
work=$1
. "$source/tests/close-loop/checks.sh"

mkdir "$work/theirs" && echo "their notes" >"$work/theirs/notes" || exit 1
loop "$work/theirs"
expect 1 "a folder of someone else's" \
  '^error: .*/theirs holds files that close-loop.py did not make'
[ "$(cat "$work/theirs/notes")" = "their notes" ] &&
  [ "$(ls -A "$work/theirs")" = notes ] ||
  fail "a folder of someone else's was changed"

# Files named by newlines alone: a listing that loses them would call the
# folder empty.
mkdir "$work/newlines" && name=$(printf '\n\nx') &&
  : >"$work/newlines/${name%x}" || exit 1
loop "$work/newlines"
expect 1 "a folder of files named by newlines" '^error: .* holds files that'
[ "$(find "$work/newlines" -mindepth 1 -print0 | tr -cd '\0' | wc -c)" -eq 1 ] ||
  fail "a folder of files named by newlines was changed"

echo "their notes" >"$work/a-file" || exit 1
loop "$work/a-file"
expect 1 "a file" '^error: .*/a-file is not a folder'
[ "$(cat "$work/a-file")" = "their notes" ] || fail "a file was changed"

mkdir "$work/target" && ln -s target "$work/to-empty" &&
  ln -s nowhere "$work/dangling" || exit 1
for link in to-empty dangling; do
  loop "$work/$link"
  expect 1 "a link, $link" "^error: .*/$link is a link: left as it is"
  [ -L "$work/$link" ] || fail "the link $link was replaced"
done
[ -z "$(ls -A "$work/target")" ] || fail "a link's folder was written"

loop "$work/ours" || fail "a new folder: closed expected"
[ -f "$work/ours/.work-folder" ] || fail "a new folder holds no mark"
echo stale >"$work/ours/stale" || exit 1
loop "$work/ours" || fail "a folder made before: closed expected"
[ ! -e "$work/ours/stale" ] || fail "a folder made before was not emptied"

# Under umask 777 the folder and its mark are still its maker's to use:
# the next run takes them.
(umask 777 && loop "$work/masked") >/dev/null || fail "umask 777: closed expected"
case $(stat -c %a "$work/masked" "$work/masked/.work-folder" | tr '\n' ' ') in
  7??\ 6??\ ) ;;
  *) fail "umask 777: the folder or its mark is not its maker's to use" ;;
esac
(umask 777 && loop "$work/masked") >/dev/null ||
  fail "umask 777: a second run into the folder: closed expected"

mkdir "$work/empty" || exit 1
loop "$work/empty" || fail "an empty folder: closed expected"
[ -f "$work/empty/.work-folder" ] || fail "an empty folder holds no mark"

loop ""
expect 1 "no WORK" '^error: no work folder given: name a folder$'
[ "$(wc -l <"$work/report")" -eq 1 ] || fail "no WORK: one line expected"

# -, a leading dash and CDPATH are names of folders here, in the folder
# the check is run from. The folder that CDPATH names holds a folder of
# the same name, with a file of someone else's.
mkdir -p "$work/run" "$work/elsewhere/cd" &&
  echo theirs >"$work/elsewhere/cd/notes" || exit 1
for name in - -n --compile cd; do
  (cd "$work/run" && CDPATH=$work/elsewhere loop "$name") >/dev/null ||
    fail "WORK $name: closed expected"
  [ -f "$work/run/$name/output" ] || fail "WORK $name: not made in place"
done
[ "$(cat "$work/elsewhere/cd/notes")" = theirs ] ||
  fail "a folder of CDPATH was changed"

# TEXT and EXPECTED inside WORK, as the output of the run before: refused,
# and nothing emptied.
cp "$source/texts/couplet-c.c" "$work/ours/couplet-c.c" || exit 1
loop lf "$self" "$work/ours/output" "$work/ours"
expect 1 "EXPECTED inside WORK" \
  "^error: .*/ours/output is inside the work folder .*/ours"
loop lf "$work/ours/couplet-c.c" "$work/ours"
expect 1 "TEXT inside WORK" "^error: .*/ours/couplet-c.c is inside the work"
[ -f "$work/ours/couplet-c.c" ] && [ -f "$work/ours/output" ] ||
  fail "WORK was emptied though its inputs were refused"

# Only a file is read: a folder, and a pipe that would hang.
mkfifo "$work/pipe" || exit 1
loop lf "$self" "$work/target" "$work/inputs"
expect 1 "EXPECTED a folder" "^error: $work/target is a folder: give a file$"
loop lf "$self" "$work/pipe" "$work/inputs"
expect 1 "EXPECTED a pipe" "^error: $work/pipe is not a file \\(a pipe"
loop lf "$work/target" "$work/inputs"
expect 1 "TEXT a folder" "^error: $work/target is a folder: give a file$"
[ ! -e "$work/inputs" ] || fail "a refused input left a work folder"

# A setting holds one number: a second line is no number.
PROVER_TIMEOUT=$(printf '1\nabc') loop "$work/ours"
expect 1 "PROVER_TIMEOUT of two lines" \
  '^error: PROVER_TIMEOUT=1\\nabc: a number of seconds above 0 and below a million$'
[ "$(wc -l <"$work/report")" -eq 1 ] ||
  fail "PROVER_TIMEOUT of two lines: one line expected"

[ $failed -eq 0 ] && echo "passed: every work folder as it must be"
exit $failed

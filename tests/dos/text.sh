#!/bin/sh
# Usage: text.sh PROGRAM.COM EXPECTED WORK
# Runs the DOS program PROGRAM.COM in DOSBox with standard output on a
# file, as DOS's own shell puts it there, and checks that it ends with
# errorlevel 0 having written exactly the bytes of EXPECTED. The work is
# done in the folder WORK (tools/lib/work_folder.py). Skipped (77) without
# dosbox.
set -u
[ $# -eq 3 ] || { echo "usage: text.sh PROGRAM.COM EXPECTED WORK" >&2; exit 2; }
program=$1 expected=$2 work=$3
# Read after dos_drive has gone into WORK.
case $expected in /*) ;; *) expected=$PWD/$expected ;; esac
source=$(cd "$(dirname "$0")/../.." && pwd) || exit 1
. "$source/tests/dos/drive.sh"
dos_drive "$work" text.sh "$program"

level=$(sh "$dosbox" -c c "$(basename "$program") > OUT.TXT") || exit 1
failed=0
[ "$level" = 0 ] || { echo "errorlevel $level, not 0"; failed=1; }
# A new program's text is checked in from what it writes.
if [ ! -e "$expected" ]; then
  echo "there is no $expected: if $work/c/OUT.TXT, which $program" \
    "wrote, is its text, check it in there"
  exit 1
fi
cmp c/OUT.TXT "$expected" || failed=1
exit $failed

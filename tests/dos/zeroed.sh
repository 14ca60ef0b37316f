#!/bin/sh
# Usage: zeroed.sh ZEROED.COM WORK
# Runs ZEROED.COM twice in one DOSBox session: DOS clears no memory, so the
# second run finds the data the first one filled, unless the start clears
# it. Both must end with errorlevel 0. The work is done in the folder WORK
# (tools/lib/work_folder.py). Skipped (77) without dosbox.
set -u
[ $# -eq 2 ] || { echo "usage: zeroed.sh ZEROED.COM WORK" >&2; exit 2; }
program=$1 work=$2
source=$(cd "$(dirname "$0")/../.." && pwd) || exit 1
. "$source/tests/dos/drive.sh"
dos_drive "$work" zeroed.sh "$program"
name=$(basename "$program")
# A batch file, called: the errorlevel after it is that of its last line.
printf '%s\r\nIF ERRORLEVEL 1 GOTO END\r\n%s\r\n:END\r\n' "$name" "$name" \
  >c/TWICE.BAT
level=$(sh "$dosbox" -c c "CALL TWICE.BAT") || exit 1
[ "$level" = 0 ] || {
  echo "errorlevel $level: a run found its zeroed data not zero"
  exit 1
}

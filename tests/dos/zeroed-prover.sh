#!/bin/sh
# Usage: zeroed-prover.sh PROVER ZEROED WORK
# The start-up of a DOS prover of provers/provers clears the variables that
# the image does not hold: the program text ZEROED (zeroed.pas), compiled
# by PROVER, is run twice in one DOSBox session by zeroed.sh. The work is
# done in the folder WORK (tools/lib/work_folder.py). The status is
# close-loop.py's where the program does not compile or run (77 when
# PROVER is not installed, 6 for that with CI=true), and zeroed.sh's.
set -u
[ $# -eq 3 ] || { echo "usage: zeroed-prover.sh PROVER ZEROED WORK" >&2; exit 2; }
prover=$1 text=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd) || exit 1
source=$(dirname "$(dirname "$here")")
work=$("$source/tools/lib/work_folder.py" "$work" zeroed-prover.sh 120) || exit 1
"$source/tools/close-loop.py" "$prover" "$text" - "$work/compiled" ||
  exit
program=""
for file in "$work/compiled/"*.exe "$work/compiled/"*.EXE \
  "$work/compiled/"*.COM; do
  [ -f "$file" ] && program=$file && break
done
[ -n "$program" ] || { echo "$prover made no DOS program" >&2; exit 1; }
sh "$here/zeroed.sh" "$program" "$work/twice"

#!/bin/sh
# Usage: loop.sh PROGRAM.COM WORK PROVER...
# The whole loop on DOS. PROGRAM.COM, run in DOSBox, writes a text; the
# first PROVER of provers/provers compiles it for DOS and runs it in
# DOSBox, and what that writes the next PROVER compiles and runs, and so
# on: what the last one writes must be, byte for byte, the text that
# PROGRAM.COM wrote. Nothing is converted between the steps: each text is
# the bytes a DOS program wrote. The work is done in the folder WORK
# (tools/lib/work_folder.py). The status is close-loop.py's where a step does
# not close (77 when a prover is not installed, 6 for that with CI=true);
# 77 without dosbox.
set -u
[ $# -ge 3 ] || { echo "usage: loop.sh PROGRAM.COM WORK PROVER..." >&2; exit 2; }
program=$1 work=$2
shift 2
source=$(cd "$(dirname "$0")/../.." && pwd) || exit 1
. "$source/tests/dos/drive.sh"
dos_drive "$work" loop.sh "$program"

name=$(basename "$program")
level=$(sh "$dosbox" -c c "$name > TEXT") || exit 1
[ "$level" = 0 ] || { echo "$name: errorlevel $level, not 0"; exit 1; }
first=$PWD/c/TEXT text=$first step=0
for prover in "$@"; do
  step=$((step + 1))
  expected=-
  [ $step -eq $# ] && expected=$first
  echo "step $step: $prover"
  "$source/tools/close-loop.py" "$prover" "$text" "$expected" "$PWD/$step"
  status=$?
  [ $status -eq 0 ] || exit $status
  text=$PWD/$step/output
done
echo "closed: $name, then $*"

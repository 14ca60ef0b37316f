#!/bin/sh
# Usage: demo.sh WORK PROGRAM=PATH...
# Runs the demo, cmake/scripts/demo.cmake, with the programs PROGRAM=PATH
# in folders of WORK, on prover tables of stand-ins (tests/close-loop/
# provers): with a loop that closes, one that differs, one that does not
# compile, one that fails to run and one not installed, it must fail;
# with loops that close and one not installed, it must pass, but with
# CI=true. Each time it must end counting the outcomes, naming the folder
# of the reports, and giving the install line for what is missing.
set -u
[ $# -ge 2 ] || { echo "usage: demo.sh WORK PROGRAM=PATH..." >&2; exit 2; }
work=$1
shift
here=$(cd "$(dirname "$0")" && pwd) || exit 1
source=$(dirname "$here")
"$source/tools/need.sh" gcc || exit
for program; do set -- "$@" -D "$program"; shift; done
rm -rf "$work" && mkdir -p "$work" || exit 1

# CASE CI STATUS ROWS COUNTS PROVERS -D ...: the demo, with the stand-ins
# PROVERS (or gcc, of provers/table), must end with status STATUS (0, or 1
# for any other) and the line "ROWS rows: COUNTS; ...".
failed=0
demo() {
  case=$1 ci=$2 status=$3 rows=$4 counts=$5 provers=$6
  shift 6
  out=$work/$case
  mkdir "$out" || exit 1
  for prover in $provers; do
    grep -h "^$prover *|" "$source/provers/table" "$here/close-loop/provers"
  done >"$out/table"
  (
    unset CI
    [ "$ci" = true ] && export CI=true
    PROVER_TABLE=$out/table cmake "$@" -D OUT="$out" \
      -P "$source/cmake/scripts/demo.cmake"
  ) >"$out/log" 2>&1
  got=$?
  [ $got -eq 0 ] || got=1
  bad=""
  [ $got -eq "$status" ] || bad="its status was $got, not $status"
  grep -Fqx "$rows rows: $counts; each row's report is in $out/loops/, as TEXT.PROVER.log" "$out/log" ||
    bad="$bad; no line \"$rows rows: $counts; each row's report is in $out/loops/ ...\""
  grep -Fqx "To install what is missing: sudo apt-get install absent-cc" "$out/log" ||
    bad="$bad; no install line for absent-cc"
  grep -Eq '^self\.c +absent +not installed \(absent-cc\)$' "$out/log" ||
    bad="$bad; no row for absent that names its package"
  [ -s "$out/loops/self.c.absent.log" ] || bad="$bad; no report $out/loops/self.c.absent.log"
  if [ -n "$bad" ]; then
    echo "demo, $case: ${bad#; }; it wrote:"
    cat "$out/log"
    failed=1
  fi
}
demo failing false 1 8 \
  "closed 1, differs 1, does not compile 2, run failed 2, not installed 2" \
  "lf broken mute absent" "$@"
demo passing false 0 4 "closed 2, not installed 2" "gcc absent" "$@"
demo ci true 1 4 "closed 2, not installed 2" "gcc absent" "$@"
[ $failed -eq 0 ] && echo "demo: each outcome counted, and its status right"
exit $failed

#!/bin/sh
# Sourced by the tests of close-loop.sh that work in a folder, after
# source (the source tree) and work (its folder) are set. It makes work a
# work folder of the test (tools/lib/work-folder.sh), which a second run of
# the same test waits for, and sets work to its absolute path; then:
#   loop [PROVER [TEXT [EXPECTED]]] FOLDER
#                          close-loop.sh into FOLDER, its report in
#                          $work/report and shown, its status in status
#   at_once COMMAND...     COMMAND, beside the test, until wait
#   fail WHAT              the test has failed, for WHAT
#   expect STATUS WHAT PATTERN
#                          the last loop gave STATUS, and a line of its
#                          report matches PATTERN
# A check that hangs is a fault too: each is bounded (tools/lib/bounded.sh)
# to limit seconds (20), and then gives 124; an interrupt of the test ends
# them. The
# provers are the stand-ins of stand-in-provers; a stand-in writes what it
# leaves running to PIDS, $work/pids.
. "$source/tools/lib/bounded.sh" || exit 1
. "$source/tools/lib/work-folder.sh"
work_folder "$work" "$(basename -- "$0")" 120 || exit 1
work=$work_dir
PROVER_TABLE=$source/tests/stand-in-provers PIDS=$work/pids
export PROVER_TABLE PIDS
unset PROVER_CACHE PROVER_TIMEOUT PROVER_SETUP_TIMEOUT
self=$source/texts/self.c
limit=20
background=""
at_once() {
  (trap 'bounded_stop; exit 143' TERM; bounded "$limit" "$@") &
  background="$background $!"
}
ended() {
  trap '' INT TERM HUP
  bounded_stop
  # shellcheck disable=SC2086 # one word a process
  [ -z "$background" ] || kill -s TERM $background 2>/dev/null
  wait
  exit "$1"
}
trap 'ended 130' INT
trap 'ended 143' TERM
trap 'ended 129' HUP
# loop [PROVER [TEXT [EXPECTED]]] FOLDER: close-loop.sh into FOLDER, with
# the stand-in that writes its text, on self.c, unless others are given.
loop() {
  case $# in
    1) set -- lf "$self" "$self" "$1" ;;
    2) set -- "$1" "$self" "$self" "$2" ;;
    3) set -- "$1" "$2" "$self" "$3" ;;
  esac
  bounded "$limit" "$source/tools/close-loop.py" "$@" >"$work/report" 2>&1
  status=$?
  cat "$work/report"
  return $status
}
failed=0
fail() { echo "FAILED: $*"; failed=1; }
# expect STATUS WHAT PATTERN: the last loop gave STATUS, and its report a
# line that matches PATTERN.
expect() {
  [ "$status" -eq "$1" ] || fail "$2: status $1 expected, not $status"
  grep -Eq -- "$3" "$work/report" || fail "$2: no line that matches: $3"
}

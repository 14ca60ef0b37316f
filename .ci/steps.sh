# Sourced by the scripts of .ci/, which are in this folder too, with set -e
# or without:
#   run_workflow DIR NAME [WHICH]
#                           runs the steps of workflow preset NAME of
#                           DIR/CMakePresets.json in DIR, one by one, as
#                           cmake --workflow --preset NAME does there;
#                           WHICH, such as "for COUPLET_CPU=arm64", tells
#                           apart the runs of one workflow in its lines
#   run_step COMMAND...     runs COMMAND, and returns its status
# cmake --workflow of CMake 3.25 can exit 0 when one of its steps was
# killed or interrupted: here each step's own status is the verdict, and
# the first that is not 0 stops the workflow with a line that names it.
# A command runs in a session, and so a process group, of its own; an
# interrupt of the script (INT, TERM, HUP) is passed on to all of it, then
# KILL after a grace period to what is left, and the script ends with
# 130, 143 or 129. It says so on file descriptor 9 where that is open, for
# a caller whose standard error goes to a log meanwhile, else on standard
# error.

case $0 in
  */*) steps_ci=${0%/*} ;;
  *) steps_ci=. ;;
esac
# The x keeps a line end that ends the folder's name.
steps_ci=$(CDPATH='' cd -- "${steps_ci:-/}" && pwd && echo x) || exit 1
steps_ci=${steps_ci%??}
steps_me=$0 steps_grace=5 steps_pid="" steps_what=""
exec 9>&-

# steps_end SIGNAL: SIGNAL to the running command's process group, KILL to
# it when its first process has not ended after the grace period, and to
# whatever of it is left a grace period after that.
steps_end() {
  kill -"$1" "-$steps_pid" 2>/dev/null || :
  (
    trap - INT TERM HUP
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "$steps_grace" &
    sleeper=$!
    wait "$sleeper" && kill -KILL "-$steps_pid" 2>/dev/null
  ) </dev/null >/dev/null 2>&1 &
  steps_watchdog=$!
  wait "$steps_pid" || :
  kill "$steps_watchdog" 2>/dev/null || :
  wait "$steps_watchdog" || :
  tenths=0
  while kill -0 "-$steps_pid" 2>/dev/null &&
    [ $tenths -lt $((steps_grace * 10)) ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  kill -KILL "-$steps_pid" 2>/dev/null || :
}
steps_interrupted() {  # SIGNAL STATUS
  trap '' INT TERM HUP
  [ -z "$steps_pid" ] || steps_end "$1"
  set -- "$steps_me: interrupted (SIG$1)${steps_what:+, in $steps_what}" "$2"
  { printf '%s\n' "$1" >&9; } 2>/dev/null || printf '%s\n' "$1" >&2
  exit "$2"
}
trap 'steps_interrupted INT 130' INT
trap 'steps_interrupted TERM 143' TERM
trap 'steps_interrupted HUP 129' HUP

# run_step_in DIR COMMAND...: COMMAND's status, run in DIR. A command run
# in the background would start with INT and QUIT ignored, unlike in a
# terminal: env gives it theirs back. It gets neither file descriptor 9
# nor the lock of work-folder.sh (8), which what it leaves running, such
# as a wineserver, would hold.
run_step_in() {
  (CDPATH='' cd -- "$1" && shift &&
    exec setsid env --default-signal=INT,QUIT -- "$@") </dev/null 8>&- 9>&- &
  steps_pid=$!
  steps_status=0
  wait "$steps_pid" || steps_status=$?
  steps_pid=""
  return "$steps_status"
}
run_step() {
  steps_what=$*
  run_step_in . "$@" || { steps_what=""; return "$steps_status"; }
  steps_what=""
}

run_workflow() {
  steps_dir=$1 steps_workflow=$2 steps_for=${3:+ $3}
  steps_list=$(cmake -DWORKFLOW="$steps_workflow" \
    -DPRESETS="$steps_dir/CMakePresets.json" -P "$steps_ci/workflows.cmake") ||
    return 1
  [ -n "$steps_list" ] || {
    echo "$steps_me: there is no workflow preset \"$steps_workflow\" in $steps_dir/CMakePresets.json" >&2
    return 1
  }
  steps_count=$(($(printf '%s\n' "$steps_list" | wc -l)))
  steps_k=0
  while read -r steps_type steps_name; do
    steps_k=$((steps_k + 1))
    steps_what="workflow \"$steps_workflow\"$steps_for, step $steps_k of $steps_count, $steps_type preset \"$steps_name\""
    echo "Running $steps_what"
    case $steps_type in
      configure) set -- cmake --preset ;;
      build) set -- cmake --build --preset ;;
      test) set -- ctest --preset ;;
      package) set -- cpack --preset ;;
      *) echo "$steps_me: $steps_what: a type of step that this script does not run" >&2
         steps_what=""
         return 1 ;;
    esac
    run_step_in "$steps_dir" "$@" "$steps_name" || {
      steps_signal=""
      [ "$steps_status" -le 128 ] ||
        steps_signal=" (SIG$(kill -l "$steps_status" 2>/dev/null))"
      echo "$steps_me: failed: $steps_what, with status $steps_status$steps_signal" >&2
      steps_what=""
      return 1
    }
  done <<EOF
$steps_list
EOF
  steps_what=""
  echo "workflow \"$steps_workflow\"$steps_for: its $steps_count steps passed"
}

#!/bin/sh
# Usage: job.sh LOGS JOB [CPU]
# One job of .ci/run, which runs them side by side: the workflow preset
# JOB, step by step (workflow.sh), for the CPU that COUPLET_CPU names
# where CPU is given; lint, the lint of the build of test-clang; or
# reproducible, the reproducibility check of the packages (CPU's cross
# packages). Its output goes to LOGS/NAME.log (NAME is JOB, or JOB-CPU,
# as the cross workflows' build trees are named); its verdict, passed or
# failed and its seconds, to LOGS/NAME.result, and in one line to
# standard output. On a failure that line names the job, and the lines
# of the step that failed follow (the last 300 at most; the log holds
# them all): the status is 1. The lines of two jobs never mix. INT, TERM
# or HUP ends the job and what it left running (tools/lib/bounded.sh),
# with 130, 143 or 129.
set -u
unset CDPATH
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: job.sh LOGS JOB [CPU]" >&2; exit 2; }
logs=$1 job=$2 cpu=${3:-}
cd -- "$(dirname -- "$0")/.." || exit 1
. tools/lib/bounded.sh || exit 1
name=$job${cpu:+-$cpu}
log=$logs/$name.log
interrupted() {
  trap '' INT TERM HUP
  bounded_stop
  exit "$1"
}
trap 'interrupted 130' INT
trap 'interrupted 143' TERM
trap 'interrupted 129' HUP

case $job in
  reproducible) set -- sh .ci/reproducible.sh . build/reproducible ;;
  lint)
    echo "Running the lint, tools/lint.sh build/test-clang"
    set -- tools/lint.sh build/test-clang ;;
  *) if [ -n "$cpu" ]; then
       set -- sh .ci/workflow.sh --for "for COUPLET_CPU=$cpu" "$job"
     else
       set -- sh .ci/workflow.sh "$job"
     fi ;;
esac >"$log" 2>&1 || exit 1
[ -z "$cpu" ] || set -- env COUPLET_CPU="$cpu" "$@"
start=$(date +%s.%N)
bounded 0 "$@" </dev/null >>"$log" 2>&1
status=$?
took=$(LC_ALL=C awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
verdict=passed
[ $status -eq 0 ] || verdict=failed
echo "$verdict $took" >"$logs/$name.result" || exit 1

# One job's lines at a time, by the lock LOGS/.lines.
{
  flock 7
  if [ $status -eq 0 ]; then
    echo "ci: passed: $name, $took s"
  else
    # The failing step's lines run from the last line that starts one.
    from=$(grep -n -e '^Running workflow "' -e '^Running the lint' "$log" |
      tail -n 1 | cut -d: -f1)
    lines=$(($(wc -l <"$log") - ${from:-1} + 1))
    echo "ci: failed: $name, after $took s, with status $status; the lines of its failing step$( [ "$lines" -le 300 ] || echo ", the last 300 of $lines"), of $log:"
    tail -n "+${from:-1}" "$log" | tail -n 300 | sed 's/^/  | /'
    echo "ci: failed: $name (above)"
  fi
} 7>>"$logs/.lines"
[ $status -eq 0 ]

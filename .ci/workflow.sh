#!/bin/sh
# Usage: workflow.sh [-C DIR] [--for WHICH] PRESET...
# Runs the steps of each workflow preset PRESET of DIR/CMakePresets.json
# (DIR is this source tree unless given) in DIR, one by one, as
# cmake --workflow --preset PRESET does there, and stops at the first step
# whose status is not 0 with a line that names it: cmake --workflow of
# CMake 3.25 can exit 0 when one of its steps was killed or interrupted,
# so here each step's own status is the verdict. WHICH, such as
# "for COUPLET_CPU=arm64", tells apart the runs of one workflow in its
# lines. Each step runs bounded (tools/lib/bounded.sh): INT, TERM or HUP
# ends it and what it left running, and then this script, with 130, 143
# or 129.
set -u
unset CDPATH
usage() { echo "usage: workflow.sh [-C DIR] [--for WHICH] PRESET..." >&2; exit 2; }
ci=$(cd -P -- "$(dirname -- "$0")" && pwd) || exit 1
. "$ci/../tools/lib/bounded.sh" || exit 1
dir=$(dirname -- "$ci") which=""
while [ $# -gt 0 ]; do
  case $1 in
    -C) [ $# -ge 2 ] || usage; dir=$2; shift 2 ;;
    --for) [ $# -ge 2 ] || usage; which=" $2"; shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || usage
cd -- "$dir" || exit 1
what=""
interrupted() {
  trap '' INT TERM HUP
  bounded_stop
  echo "workflow.sh: interrupted (SIG$1)${what:+, in $what}" >&2
  exit "$2"
}
trap 'interrupted INT 130' INT
trap 'interrupted TERM 143' TERM
trap 'interrupted HUP 129' HUP

for workflow; do
  steps=$(cmake -DWORKFLOW="$workflow" -DPRESETS="$PWD/CMakePresets.json" \
    -P "$ci/workflows.cmake") || exit 1
  [ -n "$steps" ] || {
    echo "workflow.sh: there is no workflow preset \"$workflow\" in $dir/CMakePresets.json" >&2
    exit 1
  }
  count=$(($(printf '%s\n' "$steps" | wc -l)))
  k=0
  while read -r type name; do
    k=$((k + 1))
    what="workflow \"$workflow\"$which, step $k of $count, $type preset \"$name\""
    echo "Running $what"
    case $type in
      configure) set -- cmake --preset ;;
      build) set -- cmake --build --preset ;;
      test) set -- ctest --preset ;;
      package) set -- cpack --preset ;;
      *) echo "workflow.sh: $what: a type of step that this script does not run" >&2
         exit 1 ;;
    esac
    bounded 0 "$@" "$name" </dev/null
    status=$?
    if [ $status -ne 0 ]; then
      signal=""
      [ $status -le 128 ] || signal=" (SIG$(kill -l "$status" 2>/dev/null))"
      echo "workflow.sh: failed: $what, with status $status$signal" >&2
      exit 1
    fi
  done <<EOF
$steps
EOF
  what=""
  echo "workflow \"$workflow\"$which: its $count steps passed"
done

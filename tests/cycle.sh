#!/bin/sh
# Usage: cycle.sh COUPLET WORK
# Two steps from couplet alone: its C text, compiled and run, writes a
# Pascal text; that, compiled and run, writes couplet's text again.
set -u
[ $# -eq 2 ] || { echo "usage: cycle.sh COUPLET WORK" >&2; exit 2; }
couplet=$1 work=$2
loop=$(dirname "$0")/../tools/close-loop.py
mkdir -p "$work" && "$couplet" >"$work/couplet-c.c" || exit 1
"$loop" gcc "$work/couplet-c.c" - "$work/c" || exit $?
"$loop" fpc "$work/c/output" "$work/couplet-c.c" "$work/pascal"

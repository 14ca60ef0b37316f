#!/bin/sh
# Usage: groff.sh PAGE
# The manual page renders with no warning from groff at its strictest.
set -u
[ $# -eq 1 ] || { echo "usage: groff.sh PAGE" >&2; exit 2; }
"$(dirname "$0")/../tools/need.py" groff || exit
out=$(groff -man -ww -z "$1" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "$out"; exit 1; }

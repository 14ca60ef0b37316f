#!/bin/sh
# Usage: workflow.sh PRESET...
# Runs each workflow preset's steps one by one in this source tree, as
# cmake --workflow --preset PRESET does there, and ends at the first step
# whose status is not 0, with a line that names it (see steps.sh).
set -u
[ $# -ge 1 ] || { echo "usage: workflow.sh PRESET..." >&2; exit 2; }
# shellcheck source-path=SCRIPTDIR source=steps.sh
. "$(dirname -- "$0")/steps.sh"
for preset in "$@"; do
  run_workflow "$(dirname -- "$0")/.." "$preset" || exit 1
done

#!/bin/sh
# Usage: clone-packages.sh SOURCE COPY LOG
# For reproducible.sh: clones the last commit of SOURCE into COPY and runs
# there every workflow preset that has a package step, step by step
# (workflow.sh), its output in LOG, whose last line is then
# "clone-packages: built". INT, TERM or HUP ends the workflow
# and what it left running (tools/lib/bounded.sh).
set -u
[ $# -eq 3 ] || { echo "usage: clone-packages.sh SOURCE COPY LOG" >&2; exit 2; }
source=$1 copy=$2
here=$(dirname -- "$0")
. "$here/../tools/lib/bounded.sh" || exit 1
trap 'bounded_stop; exit 130' INT
trap 'bounded_stop; exit 143' TERM
trap 'bounded_stop; exit 129' HUP
exec >"$3" 2>&1 </dev/null || exit 1
git clone -q -- "$source" "$copy" || exit 1
workflows=$(cmake -DPACKAGES=ON -P "$copy/.ci/workflows.cmake") || exit 1
[ -n "$workflows" ] || { echo "reproducible: no workflow makes a package"; exit 1; }
while read -r workflow _; do
  bounded 0 sh "$here/workflow.sh" -C "$copy" "$workflow" || exit 1
done <<EOF
$workflows
EOF
echo "clone-packages: built"

#!/bin/sh
# Usage: reproducible.sh SOURCE WORK
# Clones the last commit of SOURCE into two folders of WORK, runs in each,
# both at once, with SOURCE_DATE_EPOCH unset, every workflow preset that
# has a package step, step by step as .ci/run does (clone-packages.sh),
# and requires each file that those builds name in their package-files
# to be the same bytes twice. The cross workflows build for the CPU that COUPLET_CPU names;
# where it is unset, they are left out, and workflows.cmake says so.
set -u
[ $# -eq 2 ] || { echo "usage: reproducible.sh SOURCE WORK" >&2; exit 2; }
source=$1 work=$2
# This script's own tools, whatever the folder it is run from.
here=$(dirname -- "$0")
tools=$here/../tools
"$tools/need.sh" git || exit
[ -d "$source" ] || {
  echo "reproducible: $source is not a folder: give it the folder of a git checkout" >&2
  exit 1; }
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || {
  echo "reproducible: $source is not a git checkout: give it the folder of one" >&2
  exit 1; }
git -C "$source" rev-parse --verify -q HEAD >/dev/null || {
  echo "reproducible: $source has no commit to build" >&2; exit 1; }
unset SOURCE_DATE_EPOCH
. "$tools/lib/bounded.sh" || exit 1
trap 'bounded_stop; exit 130' INT
trap 'bounded_stop; exit 143' TERM
trap 'bounded_stop; exit 129' HUP
. "$tools/lib/work-folder.sh" || exit 1
work_folder "$work" reproducible.sh || exit 1
# Folders of different depth and name, so no path can hide in the bytes;
# the second holds a space, which every path of these workflows must take.
# The two are built at once (clone-packages.sh), each its log beside it.
echo "reproducible: building the packages in $work/a and in $work/b/else where, their logs in $work/a.log and $work/b.log"
printf '%s\n' "$work/a" "$work/a.log" "$work/b/else where" "$work/b.log" \
  >"$work/copies" || exit 1
bounded 0 xargs -r -a "$work/copies" -d '\n' -n 2 -P 2 sh "$here/clone-packages.sh" "$source"
built=$?
# Each copy's own last line is its verdict.
for copy in a b; do
  [ "$(tail -n 1 "$work/$copy.log" 2>/dev/null)" = "clone-packages: built" ] && continue
  echo "reproducible: the build in $work/$copy failed: its log, $work/$copy.log:"
  cat "$work/$copy.log"
  built=1
done
[ $built -eq 0 ] || exit 1
failed=0 count=0
workflows=$(cmake -DPACKAGES=ON -P "$work/a/.ci/workflows.cmake") || exit 1
while read -r workflow build; do
  files=$(cat "$work/a/$build/package-files") || exit 1
  [ -n "$files" ] || { echo "reproducible: $workflow: its build names no package file" >&2; exit 1; }
  for file in $files; do
    cmp "$work/a/$build/$file" "$work/b/else where/$build/$file" ||
      failed=1
    count=$((count + 1))
  done
done <<EOF
$workflows
EOF
[ $failed -eq 0 ] && echo "reproducible: $(git -C "$source" rev-parse --short HEAD) made the same $count package files twice"
exit $failed

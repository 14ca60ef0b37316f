#!/bin/sh
# Usage: reproducible.sh SOURCE WORK
# Clones the last commit of SOURCE into two folders of WORK, makes the
# packages of the presets below in each with SOURCE_DATE_EPOCH unset, and
# requires each to be the same bytes twice.
set -u
[ $# -eq 2 ] || { echo "usage: reproducible.sh SOURCE WORK" >&2; exit 2; }
source=$1 work=$2
# This script's own tools, whatever the folder it is run from.
tools=$(dirname "$0")/../tools
"$tools/need.sh" git || exit
git -C "$source" rev-parse --verify -q HEAD >/dev/null || {
  echo "skipped: $source is not a git checkout"; exit 77; }
unset SOURCE_DATE_EPOCH
. "$tools/work-folder.sh" || exit 1
work_folder "$work" reproducible.sh || exit 1
# The .deb, the static .tar.gz, and the .zip for DOS and for Windows.
presets="package musl dos windows"
# Folders of different depth and name, so no path can hide in the bytes;
# the second holds a space, which every path of these workflows must take.
for copy in a "b/else where"; do
  echo "reproducible: building the packages in $work/$copy, its log in $work/${copy%%/*}.log"
  { git clone -q "$source" "$work/$copy" &&
    (cd "$work/$copy" && for preset in $presets; do
      cmake --workflow --preset "$preset" || exit; done); } \
    >"$work/${copy%%/*}.log" 2>&1 || { cat "$work/${copy%%/*}.log"; exit 1; }
done
failed=0 count=0
for one in "$work"/a/build/package/*.deb "$work"/a/build/musl/*.tar.gz \
  "$work"/a/build/dos/*.zip "$work"/a/build/windows/*.zip; do
  path=${one#"$work"/a/}
  cmp "$one" "$work/b/else where/$path" || failed=1
  count=$((count + 1))
done
[ $count -eq 4 ] || { echo "expected a .deb, a .tar.gz and two .zip, found $count files"; exit 1; }
[ $failed -eq 0 ] && echo "reproducible: $(git -C "$source" rev-parse --short HEAD) made the same .deb, .tar.gz and .zip files twice"
exit $failed

#!/bin/sh
# Usage: man_examples.sh PAGE WORK PATH_DIRS
# Runs the commands of a manual page's EXAMPLES, as a reader would type
# them, with the built programs on PATH (PATH_DIRS, separated by :), in
# the folder WORK; the last one must say "closed".
set -u
[ $# -eq 3 ] || { echo "usage: man_examples.sh PAGE WORK PATH_DIRS" >&2; exit 2; }
page=$1 work=$2 dirs=$3
"$(dirname "$0")/../tools/need.sh" gcc fpc || exit
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
sed -n '/^\.EX/,/^\.EE/p' "$page" | sed '1d;$d' |
  sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\e/\\/g; s/^\\&//' >examples.sh
PATH=$dirs:$PATH sh -e examples.sh >out 2>&1
status=$?
tail -n 1 out
[ $status -eq 0 ] && [ "$(tail -n 1 out)" = closed ]

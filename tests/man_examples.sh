#!/bin/sh
# Usage: man_examples.sh PAGE WORK PATH_DIRS
# Runs the commands of a manual page's EXAMPLES, as a reader would type
# them, with the built programs on PATH; the last one must say "closed".
page=$1 work=$2 dirs=$3
for tool in gcc fpc; do
  command -v $tool >/dev/null 2>&1 || {
    echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
sed -n '/^\.EX/,/^\.EE/p' "$page" | sed '1d;$d' |
  sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\e/\\/g; s/^\\&//' >examples.sh
PATH=$dirs:$PATH sh -e examples.sh >out 2>&1
status=$?
cat out | tail -n 1
[ $status -eq 0 ] && [ "$(tail -n 1 out)" = closed ]

#!/bin/sh
# Usage: readme.sh README SOURCE BUILD WORK
# Runs each block of README fenced as ```sh, as printed, one after another,
# each with sh -e from the folder WORK, made to stand for the source tree
# after the demo: WORK/tools and WORK/provers are SOURCE's, and WORK/build/demo holds the
# programs of BUILD and the texts they write. Each block must end by
# printing "closed", or a line that begins "closed: ". Other blocks of
# README are not run.
set -u
[ $# -eq 4 ] || { echo "usage: readme.sh README SOURCE BUILD WORK" >&2; exit 2; }
readme=$1 source=$2 build=$3 work=$4
"$source/tools/need.sh" gcc fpc || exit
rm -rf "$work" && mkdir -p "$work/build/demo" || exit 1
for folder in tools provers; do
  ln -s "$source/$folder" "$work/$folder" || exit 1
done
while read -r program text _; do
  ln -s "$build/$program" "$work/build/demo/$program" &&
    "$build/$program/$program" >"$work/build/demo/$text" || exit 1
done <<EOF
$(cmake -P "$source/cmake/programs.cmake")
EOF

awk -v dir="$work" '
  /^```sh$/ { n++; file = dir "/block" n ".sh"; next }
  /^```/ { file = ""; next }
  file != "" { print >file }' "$readme" || exit 1
failed=0 count=0
for block in "$work"/block*.sh; do
  [ -f "$block" ] || break
  count=$((count + 1))
  (cd "$work" && sh -e "$block") >"$block.out" 2>&1
  status=$?
  last=$(tail -n 1 "$block.out")
  if [ $status -ne 0 ] || { [ "$last" != closed ] && [ "${last#closed: }" = "$last" ]; }; then
    echo "this block of $readme ended with status $status:"
    cat "$block"
    echo "and wrote:"
    cat "$block.out"
    failed=1
  fi
done
[ $count -gt 0 ] || { echo "no \`\`\`sh block in $readme"; exit 1; }
[ $failed -eq 0 ] && echo "readme: $count blocks ran as printed"
exit $failed

#!/bin/sh
# Usage: readme.sh README SOURCE BUILD WORK
# Runs the blocks of README fenced as ```sh as a reader does, with plain sh
# (not sh -e), from a folder of WORK made to stand for the source tree:
# WORK/tools and WORK/provers are SOURCE's. After the demo, where
# build/demo holds the programs of BUILD and the texts they write, each
# block on its own must end by printing "closed", or a line that begins
# "closed: ", and all of them run one after another in one shell must
# print that once each and end in the folder they started from. Without
# the demo, no block may print it. Other blocks of README are not run.
set -u
[ $# -eq 4 ] || { echo "usage: readme.sh README SOURCE BUILD WORK" >&2; exit 2; }
readme=$1 source=$2 build=$3 work=$4
"$source/tools/need.sh" gcc fpc || exit
rm -rf "$work" && mkdir -p "$work/demo/build/demo" "$work/no-demo" || exit 1
for tree in demo no-demo; do
  for folder in tools provers; do
    ln -s "$source/$folder" "$work/$tree/$folder" || exit 1
  done
done
while read -r program text _; do
  ln -s "$build/$program" "$work/demo/build/demo/$program" &&
    "$build/$program/$program" >"$work/demo/build/demo/$text" || exit 1
done <<EOF
$(cmake -P "$source/cmake/programs.cmake")
EOF

awk -v dir="$work" '
  /^```sh$/ { n++; file = dir "/block" n ".sh"; next }
  /^```/ { file = ""; next }
  file != "" { print >file }' "$readme" || exit 1
# The lines that say a loop closed.
closed() { grep -Ec '^closed(: |$)' "$1"; }
# Shows a block that went wrong: WHAT, the block, and what it wrote.
wrong() {
  echo "$1"
  cat "$2"
  echo "and wrote:"
  cat "$3"
  failed=1
}
failed=0 count=0
for block in "$work"/block*.sh; do
  [ -f "$block" ] || break
  count=$((count + 1))
  (cd "$work/demo" && sh "$block") >"$block.out" 2>&1
  status=$?
  # What proved a loop is told after its outcome.
  last=$(grep -Ev '^(version|time): ' "$block.out" | tail -n 1)
  if [ $status -ne 0 ] || { [ "$last" != closed ] && [ "${last#closed: }" = "$last" ]; }; then
    wrong "this block of $readme ended with status $status:" "$block" "$block.out"
  fi
  (cd "$work/no-demo" && sh "$block") >"$block.no-demo" 2>&1
  if [ "$(closed "$block.no-demo")" -ne 0 ]; then
    wrong "without the demo, this block of $readme printed closed:" "$block" "$block.no-demo"
  fi
done
[ $count -gt 0 ] || { echo "no \`\`\`sh block in $readme"; exit 1; }
# One after another, each block starts where the one before did.
# shellcheck disable=SC2016 # for the shell that runs all.sh
{ cat "$work"/block*.sh && echo 'pwd -P >"$0.pwd"'; } >"$work/all.sh" || exit 1
(cd "$work/demo" && sh "$work/all.sh") >"$work/all.out" 2>&1
if [ "$(closed "$work/all.out")" -ne $count ]; then
  wrong "the $count blocks of $readme, one after another in one shell, did not close once each:" "$work/all.sh" "$work/all.out"
elif [ "$(cat "$work/all.sh.pwd")" != "$(cd "$work/demo" && pwd -P)" ]; then
  wrong "the blocks of $readme, one after another in one shell, end in another folder, $(cat "$work/all.sh.pwd"):" "$work/all.sh" "$work/all.out"
fi
[ $failed -eq 0 ] && echo "readme: $count blocks ran as printed, alone and one after another; without the demo none closed"
exit $failed

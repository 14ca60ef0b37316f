#!/bin/sh
# Usage: counts.sh PROGRAM SIZE LINK
# The whole text goes out in one write system call, valgrind finds no
# error, and, where LINK is dynamic, nothing is allocated on the heap: in a
# static program valgrind cannot see malloc, so it would count nothing.
# Skipped (77) without strace or valgrind.
set -u
[ $# -eq 3 ] || { echo "usage: counts.sh PROGRAM SIZE LINK" >&2; exit 2; }
program=$1 size=$2 link=$3
"$(dirname "$0")/../tools/need.py" strace valgrind || exit
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

strace -qq -e trace=write -o "$tmp/strace" "$program" >/dev/null
writes=$(grep -c '^write(' "$tmp/strace")
whole=$(grep -c "^write(1, .*, $size) = $size\$" "$tmp/strace")
if [ "$writes" -ne 1 ] || [ "$whole" -ne 1 ]; then
  echo "wanted one write of $size bytes:"; cat "$tmp/strace"; failed=1
fi

valgrind --error-exitcode=1 "$program" >/dev/null 2>"$tmp/valgrind" ||
  { echo "valgrind found errors:"; cat "$tmp/valgrind"; failed=1; }
if [ "$link" = dynamic ]; then
  grep -q 'total heap usage: 0 allocs' "$tmp/valgrind" ||
    { echo "the heap was used:"; grep 'heap usage' "$tmp/valgrind"; failed=1; }
fi
exit $failed

#!/bin/sh
# Usage: calls.sh PROGRAM SIZE
# Under qemu-user (RUNNER), with its -strace: PROGRAM makes two system
# calls and no other, the write of its whole text, SIZE bytes, to
# standard output, and exit_group with status 0. For a program that calls
# no library (platform/linux), whose start makes no call of its own.
set -u
[ $# -eq 2 ] || { echo "usage: calls.sh PROGRAM SIZE" >&2; exit 2; }
program=$1 size=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
timeout -k 5 "${LIMIT:-60}" "$RUNNER" -strace "$program" >/dev/null 2>"$tmp/calls" ||
  { echo "$program under $RUNNER -strace: status $?"; cat "$tmp/calls"; exit 1; }
# qemu puts the process's number before each call, and the address of the
# text in it.
sed 's/^[0-9]* //; s/0x[0-9a-f]*/ADDRESS/' "$tmp/calls" >"$tmp/got"
printf 'write(1,ADDRESS,%s) = %s\nexit_group(0)\n' "$size" "$size" >"$tmp/want"
cmp -s "$tmp/got" "$tmp/want" ||
  { echo "wanted one write of $size bytes and exit_group(0):"; cat "$tmp/calls"; exit 1; }

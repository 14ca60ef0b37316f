#!/bin/sh
# Usage: cpu-triplets.sh CPUS
# Each row of the CPU table CPUS gives its CPU's GNU triplet as Debian's
# own table has it, which dpkg-architecture reads.
set -u
[ $# -eq 1 ] || { echo "usage: cpu-triplets.sh CPUS" >&2; exit 2; }
tools=$(dirname -- "$0")/../tools
"$tools/need.sh" dpkg-architecture || exit
rows=$("$tools/table.sh" "$1" 4) || exit 1
failed=0
while IFS='|' read -r arch gnu _; do
  debian=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  [ "$debian" = "$gnu" ] || {
    echo "$1: $arch: the triplet is ${debian:-unknown to dpkg}, not $gnu"
    failed=1
  }
done <<ROWS
$rows
ROWS
[ $failed -eq 0 ] && echo "passed: every CPU of $1 has Debian's triplet"
exit $failed

#!/bin/sh
# Usage: cpu-triplets.sh CPUS
# Each row of the CPU table CPUS gives its CPU's GNU triplet as Debian's
# own table has it, which dpkg-architecture reads. The cross toolchain
# beside CPUS (toolchains/cross.cmake) takes every row but the build
# machine's as COUPLET_CPU, and stops on any other value with one message
# that names those CPUs.
set -u
[ $# -eq 1 ] || { echo "usage: cpu-triplets.sh CPUS" >&2; exit 2; }
tools=$(dirname -- "$0")/../tools
"$tools/need.sh" dpkg-architecture || exit
"$tools/need.sh" cmake || exit
rows=$("$tools/table.sh" "$1" 4) || exit 1
native=$(dpkg --print-architecture) || exit 1
toolchain=$(dirname -- "$1")/toolchains/cross.cmake
failed=0 cross=""
while IFS='|' read -r arch gnu _; do
  debian=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  [ "$debian" = "$gnu" ] || {
    echo "$1: $arch: the triplet is ${debian:-unknown to dpkg}, not $gnu"
    failed=1
  }
  [ "$arch" = "$native" ] || cross="${cross:+$cross, }$arch"
done <<ROWS
$rows
ROWS
# cross CPU: the output of the toolchain given COUPLET_CPU=CPU, its lines
# joined, and its status.
cross() {
  out=$(cmake -DCOUPLET_CPU="$1" -P "$toolchain" 2>&1)
  set -- $?
  printf '%s status %s\n' "$(printf '%s' "$out" | tr -s ' \n' '  ')" "$1"
}
# COUPLET_CPU | what the stop says before the CPUs it names
while IFS='|' read -r cpu says; do
  out=$(cross "$cpu")
  case $out in
    *"$says"*"one of $cross, the CPUs of "*"status 1") ;;
    *) echo "COUPLET_CPU=$cpu: not a stop that says \"$says\" and names $cross: $out"
       failed=1 ;;
  esac
done <<CASES
|which is unset or empty: set it to
$native|this machine's own CPU
nowhere|"nowhere", a CPU with no row
CASES
for cpu in $(echo "$cross" | tr -d ,); do
  out=$(cross "$cpu")
  case $out in
    *"one of $cross"*) echo "COUPLET_CPU=$cpu, a row, was refused: $out"
      failed=1 ;;
  esac
done
[ $failed -eq 0 ] && echo "passed: every CPU of $1 has Debian's triplet, and the cross build takes $cross and stops on other CPUs"
exit $failed

#!/bin/sh
# Usage: fpc-linux.sh CPU TEXT.pas PROGRAM
#        fpc-linux.sh CPU --setup
# Compiles a Pascal text into a static Linux program for CPU, a row of
# fpc-linux/cpus, with Free Pascal's code generator for it and that row's
# assembler and linker. Debian ships Free Pascal for x86-64 alone, so the
# compiler and the units that a console program needs are built from
# fpc-source, once, into the folder PROVER_CACHE; a lock lets tests in
# parallel share them; --setup builds them and no more. A start-up of
# fpc-linux/ is assembled for each program, so that a change to it counts
# at once. Nothing is left in the current folder but PROGRAM. Status 77
# when fpc, fpcmake, make, the CPU's binutils or the source is missing.
set -u
usage() {
  echo "usage: fpc-linux.sh CPU TEXT.pas PROGRAM | fpc-linux.sh CPU --setup" >&2
  exit 2
}
[ $# -eq 3 ] || { [ $# -eq 2 ] && [ "$2" = --setup ]; } || usage
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
cpus=$here/fpc-linux/cpus
rows=$("$here/../tools/lib/table.py" "$cpus" cpu compiler binutils start options) ||
  exit 1
row=$(printf '%s\n' "$rows" | awk -F'|' -v cpu="$1" '$1 == cpu')
[ -n "$row" ] || {
  echo "fpc-linux.sh: no CPU $1 in $cpus, which has:" \
    "$(printf '%s\n' "$rows" | cut -d'|' -f1 | paste -sd' ')" >&2
  exit 2
}
IFS='|' read -r cpu ppc binutils start options <<EOF
$row
EOF
shift
. "$here/lib/fpc-build.sh"
need fpc fpcmake make
[ "$options" = - ] && options=""
prefix="" binutils_options=""
if [ "$binutils" != - ]; then
  prefix=$binutils binutils_options=-XP$binutils
  need "${prefix}as" "${prefix}ld"
fi
fpc_source fpc
absolute() {
  case $1 in /*) printf '%s\n' "$1" ;; *) printf '%s\n' "$PWD/$1" ;; esac
}
cache=$(absolute "$PROVER_CACHE/fpc-$cpu-$version")
start_unit=""
case $start in *.pp) start_unit=$start ;; esac

build() {
  # shellcheck disable=SC2086 # a unit is a word, or none
  rm -rf "$cache.new" && fpc_compiler "$cpu" "$ppc" "$cache.new" &&
    fpc_units "$cache.new/$ppc" "$cache.new/units" \
      "inc $cpu unix linux linux/$cpu objpas" \
      "-Tlinux $binutils_options $options" \
      linux/system.pp objpas/objpas.pp $start_unit inc/fpintres.pp &&
    mv "$cache.new" "$cache"
}
prover_cache "fpc-$cpu-$version" "the $cpu compiler and units" || exit 1
[ "$1" = --setup ] && exit 0

# The compiler works in a folder of its own, which it takes its objects
# from before any other: so prt0.o is ours, whatever the current folder
# holds, and what it makes besides the program stays there.
text=$(absolute "$1") program=$(absolute "$2")
objects=$(mktemp -d "${TMPDIR:-/tmp}/fpc-linux.XXXXXX") &&
  objects=$(absolute "$objects") || exit 1
trap 'rm -rf -- "$objects"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
case $start in
  *.as) "${prefix}as" -o "$objects/prt0.o" "$here/fpc-linux/$start" || exit 1 ;;
esac
# The text assigns to a for-loop counter, as Turbo Pascal allows.
# shellcheck disable=SC2086 # options are words
(cd "$objects" && "$cache/$ppc" -n -Tlinux $binutils_options -Mtp -v0 \
  -Fu"$cache/units" -FE. -oprogram "$text") &&
  mv -f -T -- "$objects/program" "$program"

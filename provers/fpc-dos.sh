#!/bin/sh
# Usage: fpc-dos.sh TEXT.pas PROGRAM.EXE
#        fpc-dos.sh --setup
# Compiles a Pascal text into a DOS program (an MZ .EXE for the 8086, the
# small memory model) with Free Pascal's i8086 code generator, whose
# assembler and linker are its own. Debian ships neither it nor units for
# DOS, so the compiler ppc8086 and the system unit, the one unit the text
# needs, are built from fpc-source, once, into the folder PROVER_CACHE; a
# lock lets tests in parallel share them, and --setup builds them and no
# more. Nor is there a start-up object:
# fpc-dos/prt0s.asm is ours, assembled for each program, so that a change
# to it counts at once. Status 77 when fpc, fpcmake, make, nasm or the
# source is missing.
set -u
[ $# -eq 2 ] || [ "$*" = --setup ] ||
  { echo "usage: fpc-dos.sh TEXT.pas PROGRAM.EXE | --setup" >&2; exit 2; }
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
. "$here/lib/fpc-build.sh"
need fpc fpcmake make nasm
fpc_source fpc
cache=$PROVER_CACHE/fpc-dos-$version
# Units and start-up belong to one memory model.
dos="-Tmsdos -WmSmall -Cp8086"

# In one piece the system unit's code overflows its 64 KB segment (Code
# segment too large): -CX makes it a library of small pieces, and a
# program links with -XX, the pieces it uses.
build() {
  rm -rf "$cache.new" && fpc_compiler i8086 ppc8086 "$cache.new" &&
    fpc_units "$cache.new/ppc8086" "$cache.new/units" "inc i8086 msdos" \
      "$dos -CX" msdos/system.pp &&
    mv "$cache.new" "$cache"
}
prover_cache "fpc-dos-$version" "the i8086 compiler and the DOS system unit" ||
  exit 1
[ "$1" = --setup ] && exit 0

# The compiler reads the start-up first, as prt0s.o from the -Fo folder:
# one of its own, so that no prt0s.o of the caller's is replaced.
# The text assigns to a for-loop counter, as Turbo Pascal allows.
start=$(mktemp -d "${TMPDIR:-/tmp}/fpc-dos.XXXXXX") || exit 1
trap 'rm -rf -- "$start"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
nasm -f obj -o "$start/prt0s.o" "$here/fpc-dos/prt0s.asm" || exit 1
# shellcheck disable=SC2086 # options are words
"$cache/ppc8086" -n $dos -Mtp -v0 -Fu"$cache/units" -Fo"$start" -XX -FE. \
  -o"$2" "$1"

#!/bin/sh
# Usage: fpc-win64.sh TEXT.pas PROGRAM.exe
#        fpc-win64.sh --setup
# Compiles a Pascal text for 64-bit Windows with Free Pascal. Debian ships
# no Free Pascal units for Windows, so the four that a console program
# needs are built from fpc-source, once, into the folder PROVER_CACHE;
# a lock lets tests in parallel share them; --setup builds them and no
# more. Status 77 when the compiler or the source is missing.
set -u
[ $# -eq 2 ] || [ "$*" = --setup ] ||
  { echo "usage: fpc-win64.sh TEXT.pas PROGRAM.exe | --setup" >&2; exit 2; }
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
. "$here/lib/fpc-build.sh"
fpc_source ppcx64
units=$PROVER_CACHE/fpc-win64-$version

build() {
  rm -rf "$units.new" &&
    fpc_units ppcx64 "$units.new" "inc x86_64 win win64 objpas" -Twin64 \
      win64/system.pp objpas/objpas.pp win64/sysinit.pp inc/fpintres.pp &&
    mv "$units.new" "$units"
}
prover_cache "fpc-win64-$version" "the win64 units" || exit 1
[ "$1" = --setup ] && exit 0

# The text assigns to a for-loop counter, as Turbo Pascal allows.
exec ppcx64 -n -Twin64 -Mtp -v0 -Fu"$units" -FE. -o"$2" "$1"

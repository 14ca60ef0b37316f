#!/bin/sh
# Usage: fpc-i386.sh TEXT.pas PROGRAM
#        fpc-i386.sh --setup
# Compiles a Pascal text into a static 32-bit Linux program with Free
# Pascal's i386 code generator. Debian ships Free Pascal for x86-64 alone,
# so the compiler ppc386 and the four units that a console program needs
# are built from fpc-source, once, into the folder PROVER_CACHE; a lock
# lets tests in parallel share them; --setup builds them and no more.
# Status 77 when fpc, fpcmake, make or the source is missing.
set -u
[ $# -eq 2 ] || [ "$*" = --setup ] ||
  { echo "usage: fpc-i386.sh TEXT.pas PROGRAM | --setup" >&2; exit 2; }
. "$(dirname "$0")/lib/fpc-build.sh"
fpc_need fpc fpcmake make
fpc_source fpc
cache=$PROVER_CACHE/fpc-i386-$version

build() {
  rm -rf "$cache.new" && fpc_compiler i386 ppc386 "$cache.new" &&
    fpc_units "$cache.new/ppc386" "$cache.new/units" \
      "inc i386 unix linux linux/i386 objpas" -Tlinux \
      linux/system.pp objpas/objpas.pp linux/si_prc.pp inc/fpintres.pp &&
    mv "$cache.new" "$cache"
}
prover_cache "fpc-i386-$version" "the i386 compiler and units" || exit 1
[ "$1" = --setup ] && exit 0

# The text assigns to a for-loop counter, as Turbo Pascal allows.
exec "$cache/ppc386" -n -Tlinux -Mtp -v0 -Fu"$cache/units" -FE. -o"$2" "$1"

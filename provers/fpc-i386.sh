#!/bin/sh
# Usage: fpc-i386.sh TEXT.pas PROGRAM
# Compiles a Pascal text into a static 32-bit Linux program with Free
# Pascal's i386 code generator. Debian ships Free Pascal for x86-64 alone,
# so the compiler ppc386 and the four units that a console program needs
# are built from fpc-source, once, into the folder PROVER_CACHE; a lock
# lets tests in parallel share them. Status 77 when fpc, fpcmake, make or
# the source is missing.
set -u
[ $# -eq 2 ] || { echo "usage: fpc-i386.sh TEXT.pas PROGRAM" >&2; exit 2; }
for tool in fpc fpcmake make; do
  command -v $tool >/dev/null 2>&1 ||
    { echo "$tool is not installed" >&2; exit 77; }
done
version=$(fpc -iV) || exit 1
source=/usr/share/fpcsrc/$version
rtl=$source/rtl
for part in compiler rtl; do
  [ -d "$source/$part" ] ||
    { echo "the Free Pascal source $source/$part is missing" >&2; exit 77; }
done
# The source has no compiled messages; fp-compiler has their text, beside
# its x86-64 compiler.
host=$(readlink -f "$(command -v "$(fpc -PB)")")
messages=${host%/*}/msg/errore.msg
[ -f "$messages" ] ||
  { echo "the Free Pascal messages $messages are missing" >&2; exit 77; }
: "${PROVER_CACHE:?set PROVER_CACHE to a folder of the build tree}"
cache=$PROVER_CACHE/fpc-i386-$version
ppc386=$cache/ppc386

# fpcmake looks for the rtl next to the folder it runs in, unless FPCDIR
# says where; make msg turns the messages into the compiler's include
# files. -n: none of /etc/fpc.cfg, whose unit paths are x86-64's.
ppc() {
  "$cache.new/ppc386" -n -Tlinux -Fi"$rtl/inc" -Fi"$rtl/i386" \
    -Fi"$rtl/unix" -Fi"$rtl/linux" -Fi"$rtl/linux/i386" -Fi"$rtl/objpas" \
    -Fu"$cache.new/units" -FE"$cache.new/units" "$@"
}
build() {
  rm -rf "$cache.new" && mkdir -p "$cache.new" &&
    cp -R "$source/compiler" "$cache.new/compiler" &&
    mkdir -p "$cache.new/compiler/msg" &&
    cp "$messages" "$cache.new/compiler/msg/" &&
    (cd "$cache.new/compiler" && FPCDIR=$source fpcmake -Tlinux &&
      make msg compiler PPC_TARGET=i386 FPC=fpc) &&
    mv "$cache.new/compiler/ppc386" "$cache.new/ppc386" &&
    rm -rf "$cache.new/compiler" && mkdir "$cache.new/units" &&
    ppc -Us -Sg "$rtl/linux/system.pp" && ppc "$rtl/objpas/objpas.pp" &&
    ppc "$rtl/linux/si_prc.pp" && ppc "$rtl/inc/fpintres.pp" &&
    mv "$cache.new" "$cache"
}
. "$(dirname "$0")/prover-cache.sh"
prover_cache "fpc-i386-$version" "the i386 compiler and units" || exit 1

# The text assigns to a for-loop counter, as Turbo Pascal allows.
exec "$ppc386" -n -Tlinux -Mtp -v0 -Fu"$cache/units" -FE. -o"$2" "$1"

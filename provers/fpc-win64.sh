#!/bin/sh
# Usage: fpc-win64.sh TEXT.pas PROGRAM.exe
# Compiles a Pascal text for 64-bit Windows with Free Pascal. Debian ships
# no Free Pascal units for Windows, so the four that a console program
# needs are built from fpc-source, once, into the folder PROVER_CACHE;
# a lock lets tests in parallel share them. Status 77 when the compiler or
# the source is missing.
set -u
[ $# -eq 2 ] || { echo "usage: fpc-win64.sh TEXT.pas PROGRAM.exe" >&2; exit 2; }
command -v ppcx64 >/dev/null 2>&1 || {
  echo "skipped: ppcx64 is not installed (Debian package fp-compiler)" >&2
  exit 77
}
version=$(ppcx64 -iV) || exit 1
rtl=/usr/share/fpcsrc/$version/rtl
[ -d "$rtl" ] || {
  echo "skipped: the Free Pascal source $rtl is missing" \
    "(Debian package fpc-source)" >&2
  exit 77
}
: "${PROVER_CACHE:?set PROVER_CACHE to a folder of the build tree}"
units=$PROVER_CACHE/fpc-win64-$version

# -n: none of /etc/fpc.cfg, whose unit paths are Linux's.
ppc() {
  ppcx64 -n -Twin64 -Fi"$rtl/inc" -Fi"$rtl/x86_64" -Fi"$rtl/win" \
    -Fi"$rtl/win64" -Fi"$rtl/objpas" -Fu"$units.new" -FE"$units.new" "$@"
}
build() {
  rm -rf "$units.new" && mkdir -p "$units.new" &&
    ppc -Us -Sg "$rtl/win64/system.pp" && ppc "$rtl/objpas/objpas.pp" &&
    ppc "$rtl/win64/sysinit.pp" && ppc "$rtl/inc/fpintres.pp" &&
    mv "$units.new" "$units"
}
. "$(dirname "$0")/prover-cache.sh"
prover_cache "fpc-win64-$version" "the win64 units" || exit 1

# The text assigns to a for-loop counter, as Turbo Pascal allows.
exec ppcx64 -n -Twin64 -Mtp -v0 -Fu"$units" -FE. -o"$2" "$1"

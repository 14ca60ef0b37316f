#!/bin/sh
# Usage: cross-gcc.sh GNU_TYPE TEXT.c PROGRAM
# Compiles a C text into a static Linux program for the CPU of GNU_TYPE
# (aarch64-linux-gnu, say) with Debian's cross gcc, GNU_TYPE-gcc. Its C
# library, the headers and libc.a that a static link takes, comes in a
# package of its own, which the gcc only recommends: status 77 when the
# gcc or its C library is missing, with need.sh's line.
set -u
[ $# -eq 3 ] || { echo "usage: cross-gcc.sh GNU_TYPE TEXT.c PROGRAM" >&2; exit 2; }
need=$(dirname "$0")/../tools/need.sh
command -v "$1-gcc" >/dev/null 2>&1 || "$need" --missing "$1-gcc is not installed" >&2 || exit
for file in "/usr/$1/include/stdio.h" "/usr/$1/lib/libc.a"; do
  [ -f "$file" ] || "$need" --missing "$file, of its C library, is not installed" >&2 || exit
done
# Debian 12's ld for Alpha, relaxing, links the C library's static start
# with the address of the program's own headers as 0: every program then
# faults before main, under qemu-alpha. Unrelaxed, it runs.
case $1 in
  alpha-*) exec "$1-gcc" -static -Wl,--no-relax -w -o "$3" "$2" ;;
esac
exec "$1-gcc" -static -w -o "$3" "$2"

#!/bin/sh
# Usage: cross-gcc.sh GNU_TYPE TEXT.c PROGRAM [FLAG...]
# Compiles a C text into a static Linux program for the CPU of GNU_TYPE
# (aarch64-linux-gnu, say) with Debian's cross gcc, GNU_TYPE-gcc, linked
# with the FLAGs besides (its row of cmake/cpus gives them). Its C
# library, the headers and libc.a that a static link takes, comes in a
# package of its own, which the gcc only recommends: status 77 when the
# gcc or its C library is missing, with need.py's line.
set -u
[ $# -ge 3 ] || { echo "usage: cross-gcc.sh GNU_TYPE TEXT.c PROGRAM [FLAG...]" >&2; exit 2; }
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
need=$here/../tools/need.py
command -v "$1-gcc" >/dev/null 2>&1 || "$need" --missing "$1-gcc is not installed" >&2 || exit
for file in "/usr/$1/include/stdio.h" "/usr/$1/lib/libc.a"; do
  [ -f "$file" ] || "$need" --missing "$file, of its C library, is not installed" >&2 || exit
done
type=$1 text=$2 program=$3
shift 3
exec "$type-gcc" -static "$@" -w -o "$program" "$text"

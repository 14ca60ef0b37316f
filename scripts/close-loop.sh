#!/bin/sh
# Usage: close-loop.sh COMPILER TEXT EXPECTED WORK
#
# Compiles the program text TEXT with COMPILER (gcc, clang, tcc, pcc, fpc,
# or mingw, run under wine), runs it, and compares what it writes with the
# file EXPECTED; EXPECTED "-" compares nothing. The compiled program's
# output is left in WORK/output.
#
# On Linux a compiled text writes LF where our programs write CR LF, so
# EXPECTED is read with CR LF as LF; under wine the C runtime writes CR LF
# and the bytes must match exactly.
#
# Status: 0 the loop closes, 1 it does not, 77 the compiler is missing.
set -u
compiler=$1 text=$2 expected=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)

missing() {
  echo "skipped: $1 is not installed (Debian package $2)"
  exit 77
}

exact=no
case $compiler in
  gcc | clang | tcc | pcc) tool=$compiler package=$compiler source=text.c ;;
  fpc) tool=fpc package=fp-compiler source=text.pas ;;
  mingw)
    tool=x86_64-w64-mingw32-gcc package=gcc-mingw-w64-x86-64 source=text.c
    exact=yes
    ;;
  *) echo "unknown compiler $compiler" >&2; exit 1 ;;
esac
command -v "$tool" >/dev/null 2>&1 || missing "$tool" "$package"

absolute() { case $1 in /* | -) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
text=$(absolute "$text") expected=$(absolute "$expected")
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$text" "$work/$source" || exit 1
cd "$work" || exit 1

# The texts are old-style C and old-dialect Pascal: compile them as they
# are, without warnings.
case $compiler in
  fpc) fpc -Mtp -v0 -FE. -oprogram "$source" >compile.log 2>&1 ;;
  mingw) "$tool" -w -o program.exe "$source" >compile.log 2>&1 ;;
  *) "$tool" -w -o program "$source" >compile.log 2>&1 ;;
esac || { echo "$compiler failed to compile $text:"; cat compile.log; exit 1; }

# The written programs set no exit status of their own: judge the output.
if [ "$compiler" = mingw ]; then
  "$here/wine.sh" ./program.exe >output 2>run.log
  [ $? -eq 77 ] && { cat run.log; exit 77; }
else
  timeout 60 ./program >output
fi

[ "$expected" = - ] && exit 0
if [ "$exact" = yes ]; then
  cmp output "$expected" || { echo "differs from $expected"; exit 1; }
else
  tr -d '\r' <"$expected" >expected.lf
  cmp output expected.lf || { echo "differs from $expected, read with LF"; exit 1; }
fi
echo "closed: $compiler"

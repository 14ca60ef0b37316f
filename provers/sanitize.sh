#!/bin/sh
# Usage: sanitize.sh COMPILER TEXT.c PROGRAM
# Compiles a C text with COMPILER (gcc or clang) under the address and
# undefined-behaviour sanitizers, which stop the program at the first error
# they find and report it on standard error. Their runtimes come apart from
# the compiler (clang-14's in libclang-rt-14-dev): when the text does not
# compile and COMPILER cannot link even an empty program with them, status
# 77.
set -u
[ $# -eq 3 ] ||
  { echo "usage: sanitize.sh COMPILER TEXT.c PROGRAM" >&2; exit 2; }
compiler=$1
command -v "$compiler" >/dev/null 2>&1 || {
  echo "skipped: $compiler is not installed" >&2
  exit 77
}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all"
"$compiler" -w -g -fno-omit-frame-pointer $flags -o "$3" "$2" && exit 0
# The probe is made apart, so that nothing of the caller's is replaced.
probe=$(mktemp -d "${TMPDIR:-/tmp}/sanitize.XXXXXX") || exit 1
trap 'rm -rf -- "$probe"' EXIT
printf 'int main(void) { return 0; }\n' >"$probe/probe.c" || exit 1
"$compiler" $flags -o "$probe/probe" "$probe/probe.c" >/dev/null 2>&1 && exit 1
echo "skipped: $compiler cannot link the sanitizers' runtimes" >&2
exit 77

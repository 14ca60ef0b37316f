#!/bin/sh
# Usage: close-loop.sh PROVER TEXT EXPECTED WORK
#        close-loop.sh --compile COMMAND TEXT EXPECTED WORK
#
# Compiles the program text TEXT with PROVER, an entry of scripts/provers,
# runs it, and compares what it writes with the file EXPECTED; EXPECTED "-"
# compares nothing. With --compile, COMMAND (run by sh -c) is the compiler
# instead: it makes ./program from text.c or text.pas, as TEXT ends in .c
# or .pas, and the output is read as LF. The work is done in the folder
# WORK, which is made anew; the compiled program's output is left in
# WORK/output.
#
# Our texts have CR LF line ends. A Linux runtime writes LF, so EXPECTED is
# read with CR LF as LF ("lf"); a DOS or Windows runtime writes CR LF, and
# there the bytes must match ("exact").
#
# Status: 0 the loop closes, 1 it does not, 77 the prover is not installed.
set -u
[ $# -eq 4 ] || [ $# -eq 5 ] || {
  echo "usage: close-loop.sh PROVER TEXT EXPECTED WORK" >&2
  echo "       close-loop.sh --compile COMMAND TEXT EXPECTED WORK" >&2
  exit 1
}
here=$(cd "$(dirname "$0")" && pwd)
# The commands find the runners of scripts/ here.
PATH=$here:$PATH SOURCE_DIR=$(dirname "$here")
export PATH SOURCE_DIR

if [ "$1" = --compile ]; then
  name=$2 compile=$2 run=./program compare=lf packages=""
  shift 2
  case $1 in
    *.c) language=c ;;
    *.pas) language=pascal ;;
    *) echo "$1: a text ends in .c or .pas" >&2; exit 1 ;;
  esac
else
  name=$1
  shift
  # The entry, its fields trimmed of the spaces that align the table.
  entry=$(awk -v name="$name" '/^[^#]/ {
    gsub(/ *[|] */, "|"); sub(/ *$/, ""); split($0, field, "|")
    if (field[1] == name) print }' "$here/provers")
  [ -n "$entry" ] || { echo "no prover $name in $here/provers" >&2; exit 1; }
  IFS='|' read -r name language packages compile run compare <<EOF
$entry
EOF
  case $language.$compare in
    c.exact | c.lf | pascal.exact | pascal.lf) ;;
    *) echo "$name: language c or pascal, compare exact or lf" >&2; exit 1 ;;
  esac
fi
text=$1 expected=$2 work=$3
case $language in c) source=text.c ;; *) source=text.pas ;; esac

skip() {
  echo "skipped: $name: $1${packages:+ (Debian packages: $packages)}"
  exit 77
}
# A helper that exits 77 says last what is missing.
missing() { skip "$(sed -n '$s/^skipped: //; $p' "$1")"; }

# A first word with a slash is made here, by the compile command.
for command in "$compile" "$run"; do
  tool=${command%% *}
  case $tool in
    */*) ;;
    *) command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed" ;;
  esac
done

absolute() { case $1 in /* | -) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
text=$(absolute "$text") expected=$(absolute "$expected")
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$text" "$work/$source" || exit 1
cd "$work" || exit 1

sh -c "$compile" >compile.log 2>&1
case $? in
  0) ;;
  77) missing compile.log ;;
  *) echo "$name failed to compile $text:"; cat compile.log; exit 1 ;;
esac

# The written programs set no exit status of their own (void main): judge
# the output. A runner that finds its tool missing writes nothing and
# exits 77.
timeout 300 sh -c "$run" </dev/null >output 2>run.log
case $? in
  77) [ -s output ] || missing run.log ;;
  124) echo "$name: the run was stopped by a timeout"; cat run.log; exit 1 ;;
esac

[ "$expected" = - ] && exit 0
if [ "$compare" = exact ]; then
  cmp output "$expected" ||
    { echo "differs from $expected"; cat run.log; exit 1; }
else
  tr -d '\r' <"$expected" >expected.lf
  cmp output expected.lf ||
    { echo "differs from $expected, read with LF"; cat run.log; exit 1; }
fi
echo "closed: $name"

#!/bin/sh
# Usage: close-loop.sh PROVER TEXT EXPECTED WORK
#        close-loop.sh --compile COMMAND TEXT EXPECTED WORK
#
# Compiles the program text TEXT with PROVER, an entry of the prover table
# provers/table (or of the file PROVER_TABLE), runs it, and compares what
# it writes with the file EXPECTED. With --compile, COMMAND (run by sh -c)
# is the compiler instead: it makes ./program from text.c or text.pas, as
# TEXT ends in .c or .pas, and the output is read as LF. With EXPECTED "-"
# nothing is compared: the run only has to succeed.
#
# The work is done in the folder WORK, which is made here; one made here
# before is emptied, and any other that holds anything is refused and left
# as it is (tools/work-folder.sh). The output is left in WORK/output.
#
# Our texts have CR LF line ends. A Linux runtime writes LF, so EXPECTED is
# read with CR LF as LF ("lf"; a CR alone stays); a DOS or Windows runtime
# writes CR LF, and there the bytes must match ("exact").
#
# The written programs set no exit status of their own (void main), so it
# is not judged. They write nothing to standard error: anything there is a
# runtime's or a checking tool's report, and the run has failed. It has
# also failed when it writes nothing, or runs longer than PROVER_TIMEOUT
# seconds (300).
#
# A prover that builds a part of its compiler once keeps it in the folder
# PROVER_CACHE, by default prover-cache beside WORK.
#
# The first line on standard output starts with the outcome's word, and
# details follow; the status tells the outcome too:
#   0   closed: PROVER            the output is EXPECTED
#   0   ran: PROVER ...           EXPECTED "-", and the run succeeded
#   3   differs: PROVER: WHERE    the first byte and line that differ; then
#                                 that line of each
#   4   does not compile: PROVER  then what the compiler wrote
#   5   run failed: PROVER: WHY   it timed out, wrote to standard error or
#                                 wrote nothing; then its standard error
#   77  not installed: PROVER     then "skipped: WHAT (Debian packages ...)";
#                                 CTest counts the test as skipped
#   6   not installed: PROVER     the same with CI=true, where every prover
#                                 must be installed: a failure, not a skip
#   1   error: WHY                on standard error: the check could not be
#                                 made (an unknown prover, a bad PROVER_TIMEOUT,
#                                 a file, the table, WORK)
#   2   usage: ...                on standard error: wrong arguments, --help
set -u
# echo, with no backslash taken for an escape: a command may hold some.
say() { printf '%s\n' "$*"; }
usage() {
  say "usage: close-loop.sh PROVER TEXT EXPECTED WORK" >&2
  say "       close-loop.sh --compile COMMAND TEXT EXPECTED WORK" >&2
  exit 2
}
# No prover's name starts with a -.
case $#.${1:-} in
  5.--compile) ;;
  4.-*) usage ;;
  4.*) ;;
  *) usage ;;
esac
# A fault of this setting is not the program's: it is told before anything
# runs.
limit=${PROVER_TIMEOUT:-300}
if ! say "$limit" | grep -Eq '^([0-9]+|[0-9]*\.[0-9]+)$' ||
  ! say "$limit" | grep -q '[1-9]'; then
  say "error: PROVER_TIMEOUT=$limit: a number of seconds above 0" >&2
  exit 1
fi
here=$(cd "$(dirname "$0")" && pwd) || exit 1
. "$here/work-folder.sh"
# The commands find the runners of provers/, and the tools here.
SOURCE_DIR=$(dirname "$here")
PATH=$SOURCE_DIR/provers:$here:$PATH
export PATH SOURCE_DIR

if [ "$1" = --compile ]; then
  name=$2 compile=$2 run=./program compare=lf packages=""
  shift 2
  case $1 in
    *.c) language=c ;;
    *.pas) language=pascal ;;
    *) say "error: $1: a text ends in .c or .pas" >&2; exit 1 ;;
  esac
else
  name=$1 table=${PROVER_TABLE:-$SOURCE_DIR/provers/table}
  shift
  [ -r "$table" ] || { say "error: no prover table $table" >&2; exit 1; }
  # The entry, its fields trimmed of the spaces that align the table.
  rows=$("$here/table.sh" "$table" 6) || exit 1
  entry=$(say "$rows" | awk -F'|' -v name="$name" '$1 == name')
  [ -n "$entry" ] || {
    # shellcheck disable=SC2046 # one word a name
    say "error: no prover $name in $table, which has:" \
      $(say "$rows" | cut -d'|' -f1) >&2
    exit 1
  }
  IFS='|' read -r name language packages compile run compare <<EOF
$entry
EOF
  case $language.$compare in
    c.exact | c.lf | pascal.exact | pascal.lf) ;;
    *) say "error: $name: language c or pascal, compare exact or lf" >&2
       exit 1 ;;
  esac
fi
text=$1 expected=$2 work=$3
case $language in c) source=text.c ;; *) source=text.pas ;; esac
for file in "$text" "$expected"; do
  [ "$file" = - ] || [ -r "$file" ] ||
    { say "error: cannot read $file" >&2; exit 1; }
done

# What is missing, with the prover's Debian packages where the table
# names them, in place of those a runner of provers/ names.
missing() {
  set -- "$1" $packages
  what=$1
  shift
  if [ $# -gt 0 ]; then
    what=${what% (Debian package*)}
    [ $# -eq 1 ] && what="$what (Debian package $1)"
    [ $# -gt 1 ] && what="$what (Debian packages $*)"
  fi
  say "not installed: $name"
  if [ "${CI:-}" = true ]; then
    say "$what; with CI=true every prover must be installed"
    exit 6
  fi
  say "skipped: $what"
  exit 77
}
# A runner of provers/ that finds its tool missing exits 77 with this line
# last.
skip_line() { sed -n '$s/^skipped: //p' "$1"; }

# A first word with a slash is made here, by the compile command.
for command in "$compile" "$run"; do
  tool=${command%% *}
  case $tool in
    */*) ;;
    *) command -v "$tool" >/dev/null 2>&1 || missing "$tool is not installed" ;;
  esac
done

absolute() { case $1 in /* | -) say "$1" ;; *) say "$PWD/$1" ;; esac; }
text=$(absolute "$text") expected=$(absolute "$expected")
work_folder "$work" close-loop.sh || exit 1
work=$(cd "$work" && pwd) || exit 1
PROVER_CACHE=$(absolute "${PROVER_CACHE:-$(dirname "$work")/prover-cache}")
export PROVER_CACHE
cp "$text" "$work/$source" && cd "$work" || exit 1

sh -c "$compile" >compile.log 2>&1
status=$?
if [ $status -ne 0 ]; then
  [ $status -eq 77 ] && [ -n "$(skip_line compile.log)" ] &&
    missing "$(skip_line compile.log)"
  say "does not compile: $name: $text"
  cat compile.log
  exit 4
fi

# timeout says when it stops the run (in English, as LC_ALL=C): 124 alone
# may be the program's own status.
LC_ALL=C timeout --verbose -k 5 "$limit" sh -c "$run" \
  </dev/null >output 2>run.log
status=$?
if [ $status -eq 124 ] && grep -q 'timeout: sending signal' run.log; then
  say "run failed: $name: timed out after $limit s"
  cat run.log
  exit 5
fi
if [ $status -eq 77 ] && [ ! -s output ] && [ -n "$(skip_line run.log)" ]; then
  missing "$(skip_line run.log)"
fi
if [ -s run.log ]; then
  say "run failed: $name: it wrote to standard error:"
  cat run.log
  exit 5
fi
[ -s output ] || { say "run failed: $name: it wrote nothing"; exit 5; }

if [ "$expected" = - ]; then
  say "ran: $name: nothing compared; the output is $work/output"
  exit 0
fi
if [ "$compare" = exact ]; then
  against=$expected read="byte for byte"
else
  # CR LF as LF: each CR right before a LF goes. The line added here
  # ends the last line, so that it is told apart from the others.
  { cat "$expected" && echo; } | LC_ALL=C awk '
    NR > 1 { sub(/\r$/, "", last); printf "%s\n", last }
    { last = $0 }
    END { printf "%s", last }' >expected.lf || exit 1
  against=expected.lf read="read with CR LF as LF"
fi
cmp -s output "$against"
case $? in
  0) say "closed: $name"; exit 0 ;;
  1) ;;
  *) say "error: cannot compare output with $against" >&2; exit 1 ;;
esac

# The first byte that differs; where one file is the start of the
# other, the byte after the shorter one.
at=$(cmp -l output "$against" 2>/dev/null | awk 'NR == 1 { print $1; exit }')
size=$(wc -c <output) expected_size=$(wc -c <"$against")
[ -n "$at" ] || at=$((size < expected_size ? size + 1 : expected_size + 1))
# The line of that byte in FILE: lines end with LF.
line_of() {
  LC_ALL=C awk -v at="$at" 'BEGIN { line = 1 }
    { seen += length($0) + 1; if (seen >= at) exit; line++ }
    END { print line }' "$1"
}
# Line LINE of FILE, its CRs shown as \r.
show() {
  LC_ALL=C awk -v line="$line" -v tag="$1" '
    NR == line { gsub(/\r/, "\\r"); print tag $0; found = 1; exit }
    END { if (!found) print tag "(no line " line ")" }' "$2"
}
# WHO goes on with the bytes of FILE from byte AT on: the first 32, as od
# shows them.
rest() {
  printf '%s goes on with:%s\n' "$1" "$(tail -c +"$at" "$2" |
    dd bs=32 count=1 2>/dev/null | od -An -c | tr -s ' \n' '  ' |
    sed 's/ $//')"
}
if [ "$at" -gt "$size" ]; then
  line=$(line_of "$against")
  say "differs: $name: the output stops before byte $at, line $line" \
    "($expected, $read)"
  rest "expected" "$against"
elif [ "$at" -gt "$expected_size" ]; then
  line=$(line_of output)
  say "differs: $name: the output goes on past the end, at byte $at," \
    "line $line ($expected, $read)"
  rest "the output" output
else
  line=$(line_of output)
  say "differs: $name: byte $at, line $line ($expected, $read)"
  show "expected: " "$against"
  show "output:   " output
fi
exit 3

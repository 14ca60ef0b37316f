#!/bin/sh
# Usage: close-loop.sh PROVER TEXT EXPECTED WORK
#        close-loop.sh --compile COMMAND TEXT EXPECTED WORK
#        close-loop.sh --setup PROVER WORK
#
# Compiles the program text TEXT with PROVER, an entry of the prover table
# provers/provers (or of the file PROVER_TABLE), runs it, and compares what
# it writes with the file EXPECTED. With --compile, COMMAND (run by sh -c)
# is the compiler instead: it makes ./program from text.c or text.pas, as
# TEXT ends in .c or .pas, and the output is read as LF. With EXPECTED "-"
# nothing is compared: the run only has to succeed. With --setup, only
# PROVER's set-up runs, so that the checks that share it need not wait for
# it one by one.
#
# The work is done in the folder WORK, which is made here; one made here
# before is emptied, and any other that holds anything, or a link, is
# refused and left as it is (tools/work-folder.sh). A second check into
# the same WORK waits for the first. TEXT and EXPECTED are copied in
# first, and may not be inside WORK. The output is left in WORK/output.
#
# Our texts have CR LF line ends. A Linux runtime writes LF, so EXPECTED is
# read with CR LF as LF ("lf"; a CR alone stays); a DOS or Windows runtime
# writes CR LF, and there the bytes must match ("exact").
#
# The written programs set no exit status of their own (void main), so it
# is not judged. They write nothing to standard error: anything there is a
# runtime's or a checking tool's report, and the run has failed. It has
# also failed when it writes nothing.
#
# The compile and the run each have PROVER_TIMEOUT seconds (300). Each
# runs in a process group of its own: at its limit, or when this script
# is interrupted, the whole group is sent TERM, and KILL 5 s later if any
# of it lives on; so is what is left of it when it ends. A prover's
# set-up (its row's setup command: a part of its compiler built once into
# the folder PROVER_CACHE, by default prover-cache beside WORK, or wine's
# prefix), and the wait for another check of WORK, have a limit of their
# own, PROVER_SETUP_TIMEOUT seconds (900), so that a small PROVER_TIMEOUT
# is not spent on them.
#
# Once the prover's tools are there and set up, the report ends with what
# proved it: a line "version: TOOL: LINE; Debian package PACKAGE VERSION"
# for each tool of its row's versions field, then "time: compile S s, run
# S s", the seconds of the check's own work. LINE is the first line that
# the tool writes when asked, cut short; the package, from dpkg, is the
# one the tool's file comes from, which names the build that LINE may
# hide. With --compile, PROVER_VERSIONS gives the field (say "gcc
# --version"); unset, the command's first word is named with no LINE.
#
# The first line on standard output starts with the outcome's word, and
# details follow; the status tells the outcome too:
#   0   closed: PROVER            the output is EXPECTED
#   0   ran: PROVER ...           EXPECTED "-", and the run succeeded
#   0   set up: PROVER            --setup, and the set-up succeeded
#   3   differs: PROVER: WHERE    the first byte and line that differ; then
#                                 that line of each
#   4   does not compile: PROVER: TEXT
#                                 then what the compiler wrote, or that it
#                                 timed out
#   5   run failed: PROVER: WHY   it timed out, wrote to standard error or
#                                 wrote nothing; then its standard error
#   77  not installed: PROVER     then "skipped: WHAT (Debian packages ...)";
#                                 CTest counts the test as skipped
#   6   not installed: PROVER     the same with CI=true, where every package
#                                 must be installed: a failure, not a skip
#   1   error: WHY                on standard error: the check could not be
#                                 made (an unknown prover, a bad setting, a
#                                 file, the table, WORK, a full disk, a
#                                 set-up or cache that failed); nothing is
#                                 said of the text
#   2   usage: ...                on standard error: wrong arguments, --help
#   130 interrupted: ...        on standard error: INT, TERM or HUP ended it
set -u
# A relative name is never looked up in CDPATH's folders.
unset CDPATH
# echo, with no backslash taken for an escape: a command may hold some.
say() { printf '%s\n' "$*"; }
usage() {
  say "usage: close-loop.sh PROVER TEXT EXPECTED WORK" >&2
  say "       close-loop.sh --compile COMMAND TEXT EXPECTED WORK" >&2
  say "       close-loop.sh --setup PROVER WORK" >&2
  exit 2
}
fail() { say "error: $*" >&2; exit 1; }
# No prover's name starts with a -.
only_setup=""
case $#.${1:-} in
  5.--compile) ;;
  3.--setup)
    case $2 in -*) usage ;; esac
    only_setup=yes
    set -- "$2" - - "$3" ;;
  4.-*) usage ;;
  4.*) ;;
  *) usage ;;
esac
# A fault of a setting is not the program's: it is told before anything
# runs. A number of seconds, as sleep takes it, above 0.
seconds() {
  case $2 in
    '' | . | *[!0-9.]* | *.*.*) ;;
    *[1-9]*) return 0 ;;
  esac
  # On one line, its line ends shown as \n.
  fail "$1=$(printf '%s' "$2" | sed ':a;N;$!ba;s/\n/\\n/g'):" \
    "a number of seconds above 0"
}
limit=${PROVER_TIMEOUT:-300} setup_limit=${PROVER_SETUP_TIMEOUT:-900}
seconds PROVER_TIMEOUT "$limit"
seconds PROVER_SETUP_TIMEOUT "$setup_limit"
PROVER_SETUP_TIMEOUT=$setup_limit
export PROVER_SETUP_TIMEOUT
here=$(cd -P -- "$(dirname -- "$0")" && pwd) || exit 1
. "$here/work-folder.sh"
# The commands find the runners of provers/, and the tools here.
SOURCE_DIR=$(dirname -- "$here")
PATH=$SOURCE_DIR/provers:$here:$PATH
export PATH SOURCE_DIR

if [ "$1" = --compile ]; then
  name=$2 setup=- compile=$2 run=./program compare=lf packages=""
  versions=${PROVER_VERSIONS:-${2%% *} -}
  case $3 in
    *.c) language=c ;;
    *.pas) language=pascal ;;
    *) fail "$3: a text ends in .c or .pas" ;;
  esac
  shift 2
else
  name=$1 table=${PROVER_TABLE:-$SOURCE_DIR/provers/provers}
  shift
  [ -f "$table" ] && [ -r "$table" ] || fail "no prover table $table"
  # The entry, its fields trimmed of the spaces that align the table.
  rows=$("$here/prover-rows.sh" "$table") || exit 1
  entry=$(say "$rows" | awk -F'|' -v name="$name" '$1 == name')
  # shellcheck disable=SC2046 # one word a name
  [ -n "$entry" ] || fail "no prover $name in $table, which has:" \
    $(say "$rows" | cut -d'|' -f1)
  IFS='|' read -r name language packages setup compile run compare versions \
    <<ROW
$entry
ROW
fi
text=$1 expected=$2 work=$3
# A text's name may say its language; it must not say the other one.
case $language.$text in
  c.*.pas) fail "$text is a Pascal text, and $name proves C texts" ;;
  pascal.*.c) fail "$text is a C text, and $name proves Pascal texts" ;;
  c.*) source=text.c ;;
  *) source=text.pas ;;
esac
[ -n "$work" ] || fail "no work folder given: name a folder"
absolute() { case $1 in /* | -) say "$1" ;; *) say "$PWD/$1" ;; esac; }
text=$(absolute "$text") expected=$(absolute "$expected")
case $work in -) work=$PWD/- ;; *) work=$(absolute "$work") ;; esac
# Only a file is read: a folder gives no text, and a pipe may hang. The
# work folder is emptied, so nothing is read from inside it.
inside=$(realpath -m -- "$work")/
for file in "$text" "$expected"; do
  [ "$file" = - ] && continue
  [ -d "$file" ] && fail "$file is a folder: give a file"
  [ -f "$file" ] || fail "$file is not a file (a pipe, a device or nothing):" \
    "give a file"
  [ -r "$file" ] || fail "cannot read the file $file"
  case $(realpath -- "$file") in
    "$inside"*) fail "$file is inside the work folder $work, which is" \
      "emptied first: give a file outside it" ;;
  esac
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
  "$here/need.sh" --missing "$what"
  [ $? -eq 77 ] && exit 77
  exit 6
}
# A runner of provers/ that finds its tool missing exits 77 with this line
# last.
skip_line() { sed -n '$s/^skipped: //p' "$1"; }

# A first word with a slash is made here, by the compile command.
for command in "$setup" "$compile" "$run"; do
  tool=${command%% *}
  case $tool in
    - | */*) ;;
    *) command -v "$tool" >/dev/null 2>&1 || missing "$tool is not installed" ;;
  esac
done

# A step runs by sh -c in a session, and so a process group, of its own,
# which this script ends: nothing that it starts outlives the check.
grace=5 group="" watchdog=""
# running GROUP: a process of GROUP runs, one that has ended and waits to
# be reaped aside (after "PID (NAME) ", the state, the parent, the group).
running() {
  cat /proc/[0-9]*/stat 2>/dev/null | LC_ALL=C awk -v group="$1" '
    { sub(/^.*\) /, "") } $3 == group && $1 != "Z" { found = 1; exit }
    END { exit !found }'
}
# end_group GROUP: TERM to each process of GROUP, then KILL to any left
# after the grace period.
end_group() {
  kill -s TERM -- "-$1" 2>/dev/null || kill -TERM "$1" 2>/dev/null || return 0
  tenths=0
  while running "$1" && [ $tenths -lt $((grace * 10)) ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  kill -s KILL -- "-$1" 2>/dev/null
  return 0
}
# bounded SECONDS OUT ERR COMMAND: COMMAND's status, its standard output
# in OUT and its standard error in ERR; timed_out is set when SECONDS
# ended it. The watchdog is a group of its own too, so that ending it
# leaves no sleep behind.
bounded() {
  rm -f .timed-out
  timed_out=""
  # With CI unset, a runner only reports what is missing: CI is judged
  # here.
  setsid env -u CI sh -c "$4" </dev/null >"$2" 2>"$3" 8>&- &
  group=$!
  setsid sh -c 'sleep "$1" && : >.timed-out && kill -s TERM -- "-$2" &&
    sleep "$3" && kill -s KILL -- "-$2"' watchdog "$1" "$group" "$grace" \
    </dev/null >/dev/null 2>&1 8>&- &
  watchdog=$!
  wait "$group"
  status=$?
  kill -s KILL -- "-$watchdog" 2>/dev/null || kill -KILL "$watchdog" 2>/dev/null
  wait "$watchdog"
  watchdog=""
  end_group "$group"
  group=""
  [ -e .timed-out ] && timed_out=yes
  return $status
}
# The shell tells of a step ended by a signal on standard error: the steps
# run with it closed, and this is told on the one saved here.
exec 7>&2
interrupted() {
  [ -n "$watchdog" ] && kill -s KILL -- "-$watchdog" 2>/dev/null
  [ -n "$group" ] && end_group "$group"
  say "interrupted: $name: the check was not made" >&7
  exit "$1"
}
trap 'interrupted 130' INT
trap 'interrupted 143' TERM
trap 'interrupted 129' HUP

# A full disk, or a WORK that cannot be written, fails any step: then
# nothing is said of the text.
room() {
  dd if=/dev/zero of="$work/.room" bs=65536 count=1 2>/dev/null &&
    rm -f "$work/.room" && return
  rm -f "$work/.room"
  fail "the work folder $work cannot take more (a full disk, or no" \
    "write access): the check could not be made"
}

work_folder "$work" close-loop.sh "$setup_limit" || exit 1
PROVER_CACHE=$(absolute "${PROVER_CACHE:-$(dirname -- "$work")/prover-cache}")
export PROVER_CACHE
cd -P -- "$work" || fail "cannot enter the work folder $work"
if [ "$text" != - ]; then
  cp -- "$text" "$source" || { room; fail "cannot copy $text into $work"; }
fi
if [ "$expected" != - ]; then
  cp -- "$expected" expected ||
    { room; fail "cannot copy $expected into $work"; }
fi

if [ "$setup" != - ]; then
  bounded "$setup_limit" setup.log setup.log "$setup" 2>/dev/null
  status=$?
  if [ $status -ne 0 ]; then
    [ $status -eq 77 ] && [ -n "$(skip_line setup.log)" ] &&
      missing "$(skip_line setup.log)"
    room
    [ -n "$timed_out" ] &&
      fail "$name: its set-up ran longer than PROVER_SETUP_TIMEOUT," \
        "$setup_limit s: $setup"
    say "error: $name: its set-up failed: $setup" >&2
    cat setup.log >&2
    exit 1
  fi
fi
if [ -n "$only_setup" ]; then
  say "set up: $name" || exit 1
  exit 0
fi

# version TOOL [FLAG...]: the version line of TOOL. TOOL alone, a tool
# that has no flag to ask; TOOL -, one that is not asked.
version() {
  tool=$1
  shift
  # The file on PATH, not a builtin of the shell's of the same name.
  file=$tool
  case $tool in
    /*) ;;
    *)
      file=$(IFS=:; for dir in $PATH; do
        [ -f "$dir/$tool" ] && [ -x "$dir/$tool" ] && echo "$dir/$tool" && break
      done)
      [ -n "$file" ] || { say "version: $tool: not installed"; return; } ;;
  esac
  case $* in
    '') line="it gives no version" ;;
    -) line="not asked: PROVER_VERSIONS names the command that asks it" ;;
    *)
      # Asked where it can write nothing of the user's, as for a run.
      mkdir -p .home &&
        bounded 10 .version .version "HOME=\"\$PWD/.home\" $tool $*" 2>/dev/null
      line=$(grep -m 1 '[^[:space:]]' .version | sed 's/^[[:space:]]*//' |
        cut -c 1-72)
      [ -n "$line" ] || line="it wrote no version"
      rm -rf .home .version ;;
  esac
  if [ -d "$file" ]; then
    line="the folder its parts are built from"
  elif [ ! -x "$file" ]; then
    line="a file it builds with"
  fi
  # dpkg names the package of a file as PACKAGE[:ARCH]: PATH, by the path
  # it was installed as, which a merged /usr may have moved.
  real=$(readlink -f -- "$file")
  package=$(dpkg-query -S "$real" "${real#/usr}" "$file" "${file#/usr}" \
    2>/dev/null | sed -n 's/^\([^ :,]*\)[^ ]*: \/.*/\1/p' | head -n 1)
  if [ -n "$package" ]; then
    package="; Debian package $package $(dpkg-query -W -f='${Version}' \
      "$package" 2>/dev/null)"
  else
    package="; from no Debian package"
  fi
  say "version: $tool: $line$package"
}
# The versions are told last, whatever the outcome.
printf '%s\n' "$versions" | tr ',' '\n' >versions.asked || room
while read -r tool flags; do
  # shellcheck disable=SC2086 # flags are words
  case $tool in '' | -) ;; *) version "$tool" $flags ;; esac
done <versions.asked >versions
# seconds_from START END: END - START, to the hundredth.
seconds_from() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
# The time of the row's own work, its compile and its run, in seconds,
# not of its waits for a lock or a set-up: told last.
now() { date +%s.%N; }
took=""
trap 'cat versions; [ -z "$took" ] || say "time: $took"' EXIT

began=$(now)
bounded "$limit" compile.log compile.log "$compile" 2>/dev/null
status=$?
compiled=$(now)
took="compile $(seconds_from "$began" "$compiled") s"
if [ $status -ne 0 ]; then
  [ $status -eq 77 ] && [ -n "$(skip_line compile.log)" ] &&
    missing "$(skip_line compile.log)"
  room
  say "does not compile: $name: $text"
  [ -n "$timed_out" ] &&
    say "the compile ran longer than PROVER_TIMEOUT, $limit s, and was ended"
  cat compile.log
  exit 4
fi

began=$(now)
bounded "$limit" output run.log "$run" 2>/dev/null
status=$?
took="$took, run $(seconds_from "$began" "$(now)") s"
room
if [ -n "$timed_out" ]; then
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
  say "ran: $name: nothing compared; the output is $work/output" || exit 1
  exit 0
fi
if [ "$compare" = exact ]; then
  against=expected read="byte for byte"
else
  # CR LF as LF: each CR right before a LF goes. The line added here
  # ends the last line, so that it is told apart from the others.
  { cat expected && echo; } | LC_ALL=C awk '
    NR > 1 { sub(/\r$/, "", last); printf "%s\n", last }
    { last = $0 }
    END { printf "%s", last }' >expected.lf && room ||
    fail "cannot write $work/expected.lf"
  against=expected.lf read="read with CR LF as LF"
fi
cmp -s output "$against"
case $? in
  0) say "closed: $name" || exit 1; exit 0 ;;
  1) ;;
  *) fail "cannot compare output with $against" ;;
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

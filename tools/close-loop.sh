#!/bin/sh
# Usage: close-loop.sh PROVER TEXT EXPECTED WORK
#        close-loop.sh --compile COMMAND TEXT EXPECTED WORK
#        close-loop.sh --setup PROVER WORK
#
# Compiles the program text TEXT with PROVER, a row of the prover table
# provers/provers (or of the file PROVER_TABLE), runs it, and compares what
# it writes with the file EXPECTED (lib/compare.sh). With --compile,
# COMMAND (run by sh -c) is the compiler instead: it makes ./program from
# text.c or text.pas, as TEXT ends in .c or .pas, and the output is read as
# LF. With EXPECTED "-" nothing is compared: the run only has to succeed.
# With --setup, only PROVER's set-up runs, so that the checks that share it
# need not wait for it one by one.
#
# The work is done in the folder WORK, which is made here; one made here
# before is emptied, and any other that holds anything, or a link, is
# refused and left as it is (lib/work-folder.sh). A second check into the
# same WORK waits for the first. TEXT and EXPECTED are copied in first,
# and may not be inside WORK. The output is left in WORK/output.
#
# The written programs set no exit status of their own (void main), so it
# is not judged. They write nothing to standard error: anything there is a
# runtime's or a checking tool's report, and the run has failed. It has
# also failed when it writes nothing.
#
# The compile and the run each have PROVER_TIMEOUT seconds (300), and run
# bounded (lib/bounded.sh): at the limit, when this script is interrupted,
# and when the step ends, the step and whatever it left running are ended.
# A prover's set-up (its row's setup command: a part of its compiler built
# once into the folder PROVER_CACHE, by default prover-cache beside WORK,
# or wine's prefix), and the wait for another check of WORK, have a limit
# of their own, PROVER_SETUP_TIMEOUT seconds (900), so that a small
# PROVER_TIMEOUT is not spent on them.
#
# Once the prover's tools are there and set up, the report ends with what
# proved it, a line "version: ..." for each tool of its row's versions
# field (lib/versions.sh), then "time: compile S s, run S s", the seconds
# of the check's own work. With --compile, PROVER_VERSIONS gives the field
# (say "gcc --version"); unset, the command's first word is named with no
# line of its own.
#
# The report's first line starts with the word of its outcome, and the
# status tells it too: tools/outcomes lists them.
set -u
# A relative name is never looked up in CDPATH's folders.
unset CDPATH
# echo, with no backslash taken for an escape: a command may hold some.
say() { printf '%s\n' "$*"; }
here=$(cd -P -- "$(dirname -- "$0")" && pwd) || exit 1
outcomes=$("$here/table.sh" "$here/outcomes" 6) || exit 1
# ends WORD [in-ci]: ends with the status of the outcome WORD, or with its
# status with CI=true where in-ci is given.
ends() {
  exit "$(say "$outcomes" | awk -F'|' -v word="$1" -v ci="${2-}" '
    $1 == word { print (ci != "" && $3 != "-") ? $3 : $2 }')"
}
# fail WHY: the check could not be made.
fail() { say "error: $*" >&2; ends error; }
usage() {
  {
    say "usage: close-loop.sh PROVER TEXT EXPECTED WORK"
    say "       close-loop.sh --compile COMMAND TEXT EXPECTED WORK"
    say "       close-loop.sh --setup PROVER WORK"
  } >&2
  ends usage
}
# A fault of a setting is not the program's: it is told before anything
# runs.
. "$here/lib/bounded.sh" || ends error
. "$here/lib/work-folder.sh"
. "$here/lib/versions.sh"
. "$here/lib/compare.sh"
. "$here/lib/place.sh"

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
# Its files are of use to it whatever the umask: the user may read,
# write and search them, as the others may where the umask lets them.
umask u=rwx
limit=${PROVER_TIMEOUT:-300} setup_limit=${PROVER_SETUP_TIMEOUT:-900}
bounded_seconds PROVER_TIMEOUT "$limit" || ends error
bounded_seconds PROVER_SETUP_TIMEOUT "$setup_limit" || ends error
PROVER_SETUP_TIMEOUT=$setup_limit
export PROVER_SETUP_TIMEOUT
# The commands find the runners of provers/, and the tools here. A
# setting that names a folder or a file names it from where the check was
# started, wherever its steps run; wine's prefix is the source tree's,
# build/wine, unless one is given.
SOURCE_DIR=$(dirname -- "$here")
PATH=$SOURCE_DIR/provers:$here:$PATH
absolute() { case $1 in /* | -) say "$1" ;; *) say "$PWD/$1" ;; esac; }
PROVER_WINEPREFIX=$(absolute "${PROVER_WINEPREFIX:-$SOURCE_DIR/build/wine}")
[ -z "${PROVER_TABLE:-}" ] || PROVER_TABLE=$(absolute "$PROVER_TABLE")
export PATH SOURCE_DIR PROVER_WINEPREFIX

# The prover's row, or the command given.
own=""
if [ "$1" = --compile ]; then
  name=$2 setup=- compile=$2 run=./program compare=lf packages="" own=yes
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
  row=$("$here/prover-rows.sh" "$table" "$name" 2>&1) || fail "$row"
  IFS='|' read -r name language packages setup compile run compare versions \
    <<ROW
$row
ROW
fi

# The inputs. A text's name may say its language; it must not say the
# other one.
text=$1 expected=$2 work=$3
case $language.$text in
  c.*.pas) fail "$text is a Pascal text, and $name proves C texts" ;;
  pascal.*.c) fail "$text is a C text, and $name proves Pascal texts" ;;
  c.*) source=text.c ;;
  *) source=text.pas ;;
esac
[ -n "$work" ] || fail "no work folder given: name a folder"
[ "$text" != - ] || [ -n "$only_setup" ] ||
  fail "TEXT is -: give the file of a text"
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

# missing WHAT: the prover is not installed; its Debian packages, where
# the table names them, in place of those a runner of provers/ names. A
# tool whose packages are all installed is one that PATH does not find,
# or a file that is not there: installing is no advice, and the line says
# so instead.
missing() {
  set -- "$1" $packages
  what=$1
  shift
  if [ $# -gt 0 ]; then
    what=${what% (Debian package*)}
    there=yes
    for package; do
      dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
        there=""
    done
    if [ -n "$there" ]; then
      case $what in
        /*) what="${what% is not installed} is not there, though its Debian" ;;
        *) what="${what% is not installed} is not found on PATH ($PATH), though its Debian" ;;
      esac
      [ $# -eq 1 ] && what="$what package $1 is installed"
      [ $# -gt 1 ] && what="$what packages $* are installed"
    else
      [ $# -eq 1 ] && what="$what (Debian package $1)"
      [ $# -gt 1 ] && what="$what (Debian packages $*)"
    fi
  fi
  say "not installed: $name"
  "$here/need.sh" --missing "$what"
  # need.sh judges CI: a skip, or with CI=true a failure.
  [ $? -eq 77 ] && ends "not installed"
  ends "not installed" in-ci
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

# An interrupt ends the step that runs, and the check. It comes while a
# step's streams are redirected: it is told on standard error as saved
# here, which the steps do not hold.
exec 7>&2
interrupted() {
  trap '' INT TERM HUP
  bounded_stop
  say "interrupted: $name: the check was not made" >&7
  exit "$1"
}
trap 'interrupted 130' INT
trap 'interrupted 143' TERM
trap 'interrupted 129' HUP

# A full disk, or a WORK that cannot be written, fails any step: then
# nothing is said of the text.
fail_if_full() {
  dd if=/dev/zero of="$steps/.room" bs=65536 count=1 2>/dev/null &&
    rm -f "$steps/.room" && return
  rm -f "$steps/.room"
  fail "the work folder $work cannot take more (a full disk, or no" \
    "write access): the check could not be made"
}
# step LIMIT LOG COMMAND: COMMAND by sh -c, bounded, its output in LOG.
# With CI unset, a runner only reports what is missing: CI is judged
# here.
step() {
  bounded "$1" env -u CI sh -c "$3" </dev/null >"$2" 2>&1
}

work_folder "$work" close-loop.sh "$setup_limit" || ends error
PROVER_CACHE=$(absolute "${PROVER_CACHE:-$(dirname -- "$work")/prover-cache}")
place "$work" || fail "cannot make the folders of the steps in $work"
trap place_end EXIT
cd -P -- "$steps" || fail "cannot enter the work folder $steps"
if [ "$text" != - ]; then
  cp -- "$text" "$source" || { fail_if_full; fail "cannot copy $text into $work"; }
fi
if [ "$expected" != - ]; then
  cp -- "$expected" expected ||
    { fail_if_full; fail "cannot copy $expected into $work"; }
fi

if [ "$setup" != - ]; then
  step "$setup_limit" setup.log "$setup"
  status=$?
  if [ $status -ne 0 ]; then
    [ $status -eq 77 ] && [ -n "$(skip_line setup.log)" ] &&
      missing "$(skip_line setup.log)"
    fail_if_full
    [ -n "$bounded_timed_out" ] &&
      fail "$name: its set-up ran longer than PROVER_SETUP_TIMEOUT," \
        "$setup_limit s: $setup"
    say "error: $name: its set-up failed: $setup" >&2
    cat setup.log >&2
    ends error
  fi
fi
if [ -n "$only_setup" ]; then
  say "set up: $name" || ends error
  ends "set up"
fi

# What proved it, and the time of the check's own work, its compile and
# its run, not of its waits for a lock or a set-up, are told last,
# whatever the outcome.
versions "$versions" >versions 2>&1 || fail_if_full
now() { date +%s.%N; }
seconds_from() { LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
took=""
trap 'cat "$steps/versions"; [ -z "$took" ] || say "time: $took"; place_end' EXIT

# attempt WHAT EXPECTED: compiles the text in this folder, runs it and
# compares its output with the file expected there, a copy of EXPECTED,
# where that is given; WHAT names the text in the report. Sets outcome to
# the word of its outcome and writes its report to the file report, and
# took to its times. What the run writes, to a file or to its streams,
# is kept to what the comparison can use: the expected text and 16 MiB
# more, or 64 MiB where nothing is compared. A run that writes more is
# stopped there, by the file size limit.
attempt() {
  : >report || fail_if_full
  began=$(now)
  step "$limit" compile.log "$compile"
  status=$?
  took="compile $(seconds_from "$began" "$(now)") s"
  if [ $status -ne 0 ]; then
    [ $status -eq 77 ] && [ -n "$(skip_line compile.log)" ] &&
      missing "$(skip_line compile.log)"
    fail_if_full
    outcome="does not compile"
    {
      say "does not compile: $name: $1"
      [ -z "$bounded_timed_out" ] ||
        say "the compile ran longer than PROVER_TIMEOUT, $limit s, and was ended"
      cat compile.log
    } >report
    return
  fi
  # The command given makes ./program, as it says it does.
  if [ -n "$own" ] && [ ! -e program ]; then
    outcome="does not compile"
    say "does not compile: $name: $1: it made no ./program" >report
    return
  fi

  cap=67108864
  [ ! -f expected ] || cap=$(($(wc -c <expected) + 16777216))
  began=$(now)
  # The shell's limit is in blocks of 512 bytes: a block over the cap.
  bounded "$limit" env -u CI sh -c 'ulimit -f "$2" && exec sh -c "$1"' run \
    "$run" $((cap / 512 + 2)) </dev/null >output 2>run.log
  status=$?
  took="$took, run $(seconds_from "$began" "$(now)") s"
  fail_if_full
  over=""
  [ "$(wc -c <output)" -le "$cap" ] || over=$cap
  outcome="run failed"
  if [ -n "$bounded_timed_out" ]; then
    { say "run failed: $name: timed out after $limit s"; cat run.log; } >report
    return
  fi
  if [ "$status" = 77 ] && [ ! -s output ] && [ -n "$(skip_line run.log)" ]; then
    missing "$(skip_line run.log)"
  fi
  if [ -s run.log ] && [ -z "$over" ]; then
    { say "run failed: $name: it wrote to standard error:"; cat run.log; } >report
    return
  fi
  [ -s output ] || { say "run failed: $name: it wrote nothing" >report; return; }

  if [ ! -f expected ]; then
    outcome=ran
    say "ran: $name: nothing compared; the output is $work/output" >report
    return
  fi
  compare "$name" "$2" "$compare" "$over" >report
  case $? in
    0) outcome=closed; say "closed: $name" >report ;;
    1) outcome=differs ;;
    *) fail_if_full; ends error ;;
  esac
}

attempt "$text" "$expected"
case $outcome in
  closed | ran) cat report; ends "$outcome" ;;
esac
# The text's failure is the text's only where the prover, here, compiles
# and runs a control program of its language, which writes its own text,
# and that closes.
control=$SOURCE_DIR/provers/control/control.${source##*.}
text_outcome=$outcome text_took=$took
mkdir control && cp -- "$control" "control/$source" &&
  cp -- "$control" control/expected || { fail_if_full; fail "cannot copy $control"; }
cd control || fail "cannot enter $steps/control"
attempt "$control" "$control"
cd .. || fail "cannot enter $steps"
took=$text_took
if [ "$outcome" = closed ]; then
  cat report
  say "control: closed: $name compiles and runs the control program $control"
  ends "$text_outcome"
fi
{
  say "error: $name: its control program fails too ($outcome), so nothing is said of the text ($text_outcome)"
  say "the control, $control, in $work/control:"
  sed 's/^/  /' control/report
  say "the text:"
  sed 's/^/  /' report
} >&2
ends error

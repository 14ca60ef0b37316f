#!/bin/sh
# Usage: prove.sh OUT PROGRAM=PATH...
#
# The demo. Runs each program of the rows of cmake/programs.cmake (or of
# the file PROGRAM_ROWS), from the PATH given for it, and keeps its text in
# the folder OUT; then proves each text with every prover of its language
# (provers/provers, or the file PROVER_TABLE). The rows are the loop checks
# of cmake/loops.cmake, which CTest runs (cmake/demo/): as many at a time
# as PROVER_JOBS says (the cores, nproc, by default), each prover's set-up
# first and beside them, in OUT/loops, with the set-ups' caches in
# OUT/cache. cmake/scripts/demo-table.cmake then shows their table, counts them
# and writes the record OUT/record.json; the status is 1 when a row
# failed.
#
# While the rows run it tells on standard error how many are done, and
# which of those that run has run longest: a line about once a second,
# and one when all are done. Two runs into one OUT keep apart: the second
# waits for the first, PROVER_SETUP_TIMEOUT seconds (900) at most. INT,
# TERM or HUP, a reader of its standard error that is gone, or the end of
# the command that started it (such as `cmake --workflow`, when it is
# ended and leaves its build running) ends every row and whatever it left
# running (tools/lib/bounded.sh), and then it shows no table: the status
# is 130, 143, 129 or 141, or 1. Status 2 for wrong arguments.
set -u
unset CDPATH
say() { printf '%s\n' "$*"; }
fail() { say "error: $*" >&2; exit 1; }
[ $# -ge 2 ] || { say "usage: prove.sh OUT PROGRAM=PATH..." >&2; exit 2; }
here=$(cd -P -- "$(dirname -- "$0")" && pwd) || exit 1
source=$(dirname -- "$here")
. "$here/lib/bounded.sh" || exit 1
jobs=${PROVER_JOBS:-$(nproc 2>/dev/null || echo 2)}
case $jobs in
  '' | *[!0-9]* | 0* | ?????*)
    fail "PROVER_JOBS=$(printf '%s' "$jobs" | sed ':a;N;$!ba;s/\n/\\n/g'):" \
      "a whole number of rows at a time, from 1 to 9999" ;;
esac
waiting=${PROVER_SETUP_TIMEOUT:-900}
bounded_seconds PROVER_SETUP_TIMEOUT "$waiting" || exit 1
absolute() { case $1 in /*) say "$1" ;; *) say "$PWD/$1" ;; esac; }
# The demo runs in its build tree, whatever folder it was started from: a
# table or a folder it is given is named by its whole path.
for setting in PROVER_TABLE PROGRAM_ROWS PROVER_WINEPREFIX; do
  eval "value=\${$setting:-}"
  case $value in
    '' | /*) ;;
    *) fail "$setting=$value is no whole path, and the demo runs in its build tree, not where it was started: give its whole path" ;;
  esac
done
out=$(absolute "$1")
shift
# The tables, as the checks read them: each given, so that none is left
# from a run before.
set -- "$@" -- -D "PROGRAM_ROWS=${PROGRAM_ROWS:-}" \
  -D "prover_table=${PROVER_TABLE:-$source/provers/provers}"

# OUT is this run's alone, by the lock OUT/loops/.lock: a second run
# waits, and says so.
loops=$out/loops
mkdir -p -- "$loops" && { exec 9>"$loops/.lock"; } 2>/dev/null ||
  fail "cannot make the folder $loops"
LC_ALL=C flock -n 9 || {
  say "prove.sh: another run works in $out: waiting for it, $waiting s at most" >&2
  LC_ALL=C flock -w "$waiting" 9 ||
    fail "$out is in use by another run, which has not ended in $waiting s"
}

# The texts, each from its program's PATH.
given=""
while [ "$1" != -- ]; do
  case $1 in
    *=*) ;;
    *) say "usage: prove.sh OUT PROGRAM=PATH..." >&2; exit 2 ;;
  esac
  given="$given$1
"
  shift
done
shift
programs=$(cmake "$@" -P "$source/cmake/programs.cmake") || exit 1
[ -n "$programs" ] || fail "there are no programs in the rows"
texts=""
while read -r program text _; do
  path=$(printf '%s' "$given" | sed -n "s|^$program=||p" | head -n 1)
  [ -n "$path" ] || { say "usage: prove.sh OUT PROGRAM=PATH...: no $program=PATH given" >&2; exit 2; }
  "$path" >"$out/$text" || fail "$path failed: its status was $?"
  say "-- wrote $out/$text" >&2
  texts="$texts$program $text
"
done <<EOF
$programs
EOF

# The rows, each a test of CTest's, in OUT/rows: there CTest keeps the
# time each took, and starts the longest first the next time.
rows_dir=$out/rows
cmake --fresh -G Ninja -S "$source/cmake/demo" -B "$rows_dir" -D "OUT=$out" \
  "$@" >"$loops/rows.log" 2>&1 ||
  { cat "$loops/rows.log" >&2; fail "the rows could not be made"; }
tests=$(ctest --test-dir "$rows_dir" -N | sed -n 's/^ *Test *#[0-9]*: //p') ||
  fail "CTest cannot list the rows in $rows_dir"
rows=$(printf '%s\n' "$tests" | grep -c '^loop\.')
setups=$(printf '%s\n' "$tests" | grep -c '^setup\.')
# Each row takes a slot of PROVER_JOBS; a set-up takes none.
printf '{"version":{"major":1,"minor":0},"local":[{"rows":[{"id":"0","slots":%d}]}]}\n' \
  "$jobs" >"$loops/slots.json" || fail "cannot write $loops/slots.json"

# name TEST: the row's name as the table shows it, TEXT PROVER.
name() {
  case $1 in
    setup.*) say "the set-up of ${1#setup.}" ;;
    *)
      printf '%s' "$texts" | while read -r program text; do
        case $1 in "loop.$program."*) say "$text ${1#"loop.$program."}"; break ;; esac
      done ;;
  esac
}
# A report left from a run before is no row's outcome: each test's,
# named as name names it, goes.
printf '%s\n' "$tests" | LC_ALL=C awk -v texts="$texts" '
  BEGIN { n = split(texts, line, "\n")
    for (k = 1; k <= n; k++) if (split(line[k], f, " ") == 2) text[f[1]] = f[2] }
  /^setup\./ { print; next }
  { for (p in text) if (index($0, "loop." p ".") == 1) {
      prover = substr($0, length(p) + 7)
      # The longest program whose name starts the test is its own.
      if (length(p) > length(best[$0])) { best[$0] = p; name[$0] = text[p] "." prover }
    }
    if ($0 in name) print name[$0] }' >"$loops/reports" &&
  (cd -P -- "$loops" && sed 's/$/.log/' reports | tr '\n' '\0' | xargs -0 rm -f --) ||
  fail "cannot remove the reports of a run before from $loops"
# tell: how far it has got, from CTest's lines. Each test's start is
# taken as when the line of it was first seen; the starts are kept.
starts=$loops/starts
: >"$starts" || fail "cannot write $starts"
tell() {
  set -- $(LC_ALL=C awk -v now="$(date +%s)" -v starts="$starts" '
    FILENAME == starts { began[$1] = $2; next }
    /^ *Start +[0-9]+: / {
      test = $NF
      if (!(test in began)) { began[test] = now; print test, now >>starts }
      started[++count] = test
    }
    /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
      sub(/^.*#[0-9]+: /, ""); test = $1
      ended[test] = 1
      if (test ~ /^loop\./) done++
    }
    # What runs longest is what of those that run was started first.
    END {
      for (k = 1; k <= count && longest == ""; k++)
        if (!(started[k] in ended)) longest = started[k]
      printf "%d %s %d\n", done, longest == "" ? "-" : longest,
        longest == "" ? 0 : now - began[longest]
    }' "$starts" "$loops/ctest.log")
  if [ "$2" = - ]; then
    say "rows: $1 of $rows done" >&2
  else
    say "rows: $1 of $rows done; running longest: $(name "$2"), $3 s" >&2
  fi
}
# The processes from this one's parent up to its process group's leader,
# as PID:START: the command that started it, which may be ended and leave
# this running (cmake --workflow, ninja). The parent alone where the
# leader is none of them.
lineage() {
  group=$(sed 's/^.*) //' "/proc/$$/stat" | cut -d' ' -f3)
  pid=$PPID line="" first=""
  while [ "$pid" -gt 1 ] && stat=$(cat "/proc/$pid/stat" 2>/dev/null); do
    # shellcheck disable=SC2086 # the fields after the name
    set -- ${stat##*) }
    line="$line $pid:${20}" first=${first:-$pid:${20}}
    [ "$pid" = "$group" ] && { say "$line"; return; }
    pid=$2
  done
  say "$first"
}
ancestors=$(lineage)
gone() {
  for ancestor in $ancestors; do
    stat=$(cat "/proc/${ancestor%%:*}/stat" 2>/dev/null) || return 0
    # shellcheck disable=SC2086
    set -- ${stat##*) }
    [ "${20}" = "${ancestor#*:}" ] || return 0
  done
  return 1
}
# watch: once a second, how far it has got, until it is ended; it tells
# this shell when the command that started it is gone, or the reader of
# its lines, and where this shell is gone, killed, ends what it ran.
watch() {
  trap - INT HUP
  trap 'kill -s PIPE $$; exit' PIPE
  # Its sleep ends with it.
  trap 'kill -s TERM "$sleeper" 2>/dev/null; exit' TERM
  ticks=0
  while sleep 0.2 & sleeper=$! && wait "$sleeper"; do
    kill -s 0 $$ 2>/dev/null || { bounded_end_all; exit; }
    gone && { kill -s USR1 $$; exit; }
    ticks=$((ticks + 1))
    [ $((ticks % 5)) -ne 0 ] || tell || { kill -s PIPE $$; exit; }
  done
}
# An interrupt comes while CTest's streams are redirected: it is told on
# standard error as saved here, which the rows do not hold.
exec 7>&2
watcher=""
stopped() {
  trap '' INT TERM HUP PIPE USR1
  [ -z "$watcher" ] || kill -s TERM "$watcher" 2>/dev/null
  bounded_stop
  wait
  say "interrupted: prove.sh: $2; the rows were ended" >&7
  exit "$1"
}
trap 'stopped 130 INT' INT
trap 'stopped 143 TERM' TERM
trap 'stopped 129 HUP' HUP
trap 'stopped 141 "what read its lines is gone"' PIPE
trap 'stopped 1 "the command that started it is gone"' USR1

: >"$loops/ctest.log" || fail "cannot write $loops/ctest.log"
watch &
watcher=$!
bounded 0 ctest --test-dir "$rows_dir" -j $((jobs + setups)) \
  --resource-spec-file "$loops/slots.json" >"$loops/ctest.log" 2>&1
kill -s TERM "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null
watcher=""
trap - INT TERM HUP PIPE USR1
tell
grep -q ' tests passed, [0-9]* tests\{0,1\} failed out of ' "$loops/ctest.log" || {
  cat "$loops/ctest.log" >&2
  fail "CTest did not run the rows to the end: see $loops/ctest.log"
}
cmake -D "OUT=$out" "$@" -P "$source/cmake/scripts/demo-table.cmake"

#!/bin/sh
# Usage: demo.sh CASE WORK PROGRAM=PATH...
#        demo.sh --cases
# Runs the demo, tools/prove.sh, into the folder WORK, for the case CASE:
# a row of demo/cases, or one of those below. The demo works on rows of
# programs of its own (below), run from the PROGRAM=PATH given, and a
# prover table of the case's provers. Each failing outcome has a case of
# its own, beside a row that closes, and must fail the demo with a line
# that names it alone, the first lines of each failing row's report under
# its text and prover, and no word of the rows that close. Each case must
# end counting the outcomes and naming the folder of the reports, give the
# install line, or none, as the case has it (only packages not installed,
# with sudo only where it is needed and there), show its rows in the
# table's order, tell how far it has got as it runs, write a record that
# reads back, and leave nothing running. --cases lists the cases:
#   interrupt    Ctrl-C, as a terminal sends it to the demo's process group
#                while rows and a set-up hang, ends them all and fails it
#   orphan       when the command that started it is ended and leaves it
#                running, it ends its rows within seconds and fails
#   together     two demos into one folder keep apart: the second waits
#                for the first, and each shows its own rows
#   source-path  the demo target works from a source folder whose path
#                holds an apostrophe and a space
set -u
unset CDPATH
here=$(cd "$(dirname "$0")" && pwd) || exit 1
source=$(dirname "$here")
table=$here/demo/cases
specials="interrupt orphan together source-path"
if [ "$*" = --cases ]; then
  cases=$("$source/tools/table.sh" "$table" 7) || exit 1
  printf '%s\n' "$cases" | cut -d'|' -f1 | tr '\n' ' '
  echo "$specials"
  exit 0
fi
[ $# -ge 3 ] ||
  { echo "usage: demo.sh CASE WORK PROGRAM=PATH... | demo.sh --cases" >&2; exit 2; }
case=$1 work=$2
shift 2
"$source/tools/need.sh" gcc || exit
. "$source/tools/lib/work-folder.sh"
work_folder "$work" demo.sh 120 || exit 1
out=$work_dir

# The demo's rows: the test's own, so that the cases stay as they are
# whatever programs the project has; a C text that writes itself, and a
# pair of a C and a Pascal text. Each of their programs must be given.
program_rows=$out/rows.cmake
cat >"$program_rows" <<'EOF' || exit 1
couplet_program(self      self.c      c      self)
couplet_program(couplet   couplet-c.c c      couplet-c)
couplet_program(couplet-c couplet.pas pascal couplet)
EOF
# PROGRAM TEXT LANGUAGE PARTNER SIZE DOS, a row a line.
programs=$(cmake -D PROGRAM_ROWS="$program_rows" -P "$source/cmake/programs.cmake") ||
  exit 1
given=" $* "
for program in $(printf '%s\n' "$programs" | cut -d' ' -f1); do
  [ -z "${given##* "$program"=*}" ] ||
    { echo "demo.sh: no $program=PATH given, which its rows run" >&2; exit 2; }
done
# The C texts, which every stand-in prover compiles.
c_texts=$(printf '%s\n' "$programs" | awk '$3 == "c" { print $2 }')

# provers FOLDER PROVER...: FOLDER/table, the rows of those provers in
# that order, each from provers/provers or the stand-ins.
provers() {
  dir=$1
  shift
  for prover; do
    # The header of the table, by which its rows are read.
    [ "$prover" != "$1" ] ||
      echo '# name | language | packages | setup | compile | run | compare | versions'
    "$source/tools/prover-rows.sh" "$source/provers/provers" "$prover" 2>/dev/null ||
      "$source/tools/prover-rows.sh" "$here/stand-in-provers" "$prover" || return 1
  done | tr '|' '\t' | sed 's/\t/ | /g' >"$dir/table"
}
# demo TABLE LOG [SETTING...]: the demo into OUT with the prover table
# TABLE and the environment's SETTINGs, its lines in LOG and its status in
# got; bounded, as one that hangs is a fault too.
demo() {
  demo_table=$1 demo_log=$2
  shift 2
  (cd "$out" && prove env -u CI -u PROVER_TIMEOUT -u PROVER_JOBS \
    PATH="$out/bin:$PATH" PROVER_TABLE="$demo_table" PROGRAM_ROWS="$program_rows" \
    "$@" timeout 120 sh "$source/tools/prove.sh" "$out") \
    </dev/null >"$demo_log" 2>&1
  got=$?
}
# The PROGRAM=PATHs, a line each: a path may hold spaces.
printf '%s\n' "$@" >"$out/programs" || exit 1
# prove [ARGUMENT...]: tools/prove.sh OUT PROGRAM=PATH..., after ARGUMENTs
# of env's.
prove() {
  for given in $(seq "$(wc -l <"$out/programs")"); do
    set -- "$@" "$(sed -n "${given}p" "$out/programs")"
  done
  exec "$@"
}
# left FOLDER: the processes that work in FOLDER, one look at /proc; one
# that has ended and waits to be reaped has no folder.
left() {
  find /proc -mindepth 2 -maxdepth 2 -name cwd -printf '%h %l\n' 2>/dev/null |
    dir=$1 awk '{
      cwd = substr($0, length($1) + 2); dir = ENVIRON["dir"]
      if (cwd == dir || index(cwd, dir "/") == 1) print substr($1, 7)
    }' | while read -r pid; do
      sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | grep -qv '^Z' && echo "$pid"
    done
}
# running FOLDER: what is left running, shown; and ended.
running() {
  pids=$(left "$1")
  [ -n "$pids" ] || return 1
  # shellcheck disable=SC2086 # one word a process
  ps -o pid=,args= -p "$(echo $pids | tr ' ' ,)" | awk '{ printf "%s%s", sep, $0; sep = "; " }'
  # shellcheck disable=SC2086
  kill -s KILL $pids 2>/dev/null
}
bad=""
# finish: the case's verdict.
finish() {
  left=$(running "$out") && bad="$bad; left running: $left"
  if [ -n "$bad" ]; then
    echo "demo, $case: ${bad#; }; it wrote:"
    cat "$out/log"
    exit 1
  fi
  echo "passed: demo, $case"
  exit 0
}

# The table's row TEXT PROVER RESULT: shown TEXT PROVER RESULT is 0 when
# the demo's log LOG has it.
shown() {
  text=$1 prover=$2 result=$3 awk '
    # s starts with the field w: it is taken off, with the spaces after.
    function field(w) {
      if (index(s, w) != 1) return 0
      s = substr(s, length(w) + 1)
      return sub(/^ +/, "", s)
    }
    { s = $0 }
    # After the result, where the row names them, what proved it.
    field(ENVIRON["text"]) && field(ENVIRON["prover"]) &&
      (s == ENVIRON["result"] || index(s, ENVIRON["result"] "  ") == 1) {
      found = 1
    }
    END { exit !found }' "$log"
}
# reason TEXT PROVER: 0 when, after the line failed_line in LOG, the row
# TEXT PROVER is shown followed by the first lines of its report, 4
# spaces further in; 2 when it is shown with other lines, 3 when not at
# all, 1 when there is no line failed_line.
reason() {
  failed_line=$failed_line block="$1  $2:
$(sed -n '1,3p' "$out/loops/$1.$2.log")" awk '
    { line[NR] = $0 }
    END {
      for (i = 1; i <= NR && !start; i++) {
        s = line[i]
        sub(/^ */, "", s)
        if (s == ENVIRON["failed_line"]) {
          start = i
          pad = substr(line[i], 1, length(line[i]) - length(s))
        }
      }
      if (!start) exit 1
      n = split(ENVIRON["block"], want, "\n")
      for (i = start + 1; i <= NR; i++) {
        if (line[i] != pad want[1]) continue
        for (k = 2; k <= n; k++)
          if (line[i + k - 1] != pad "    " want[k]) exit 2
        exit 0
      }
      exit 3
    }' "$log"
}
# order: 0 when the table of LOG shows each text of the rows, with each
# prover of its language in the order of the case's table.
order() {
  printf '%s\n' "$programs" | while read -r _ text language _; do
    "$source/tools/prover-rows.sh" "$out/table" |
      awk -F'|' -v text="$text" -v language="$language" \
        '$2 == language { print text, $1 }'
  done >"$out/order"
  awk '/^------------  / { on = 1; next } on && $0 == "" { exit }
    on { print $1, $2 }' "$log" | cmp -s - "$out/order"
}
# progress ROWS: 0 when LOG tells how far the demo has got, before the
# table: lines "rows: DONE of ROWS done", then "; running longest: ROW,
# N s" while any runs, DONE never going back, the last with all ROWS.
progress() {
  total=$1 awk '
    BEGIN { rows = ENVIRON["total"]; done = -1 }
    /^text  / { table = 1 }
    /^rows: / {
      form = "^rows: [0-9]+ of " rows " done(; running longest: .+, [0-9]+ s)?$"
      if (table || $0 !~ form || $2 + 0 < done) { bad = 1; exit }
      done = $2 + 0; last = $0
    }
    END { exit bad || last != "rows: " rows " of " rows " done" }' "$log"
}
# record: the record, read back whole: a row for each of the table's,
# each text's hash that of the text, what its report says first, and
# what proved gcc named.
record() {
  record=$(cmake -D FILE="$out/record.json" -P "$here/record.cmake" 2>&1) ||
    { bad="$bad; the record $out/record.json does not read back: $record"; return; }
  printf '%s\n' "$record" | sed -n 1p | grep -Eq "^date [0-9-]+T[0-9:]+Z rows ${counts%% *}$" ||
    bad="$bad; the record has not ${counts%% *} rows and a date"
  while read -r text sha256 prover outcome seconds versions said; do
    [ "$sha256" = "$(sha256sum <"$out/$text" | cut -d' ' -f1)" ] ||
      bad="$bad; the record's hash of $text is not sha256sum's"
    [ "$said" = "$(head -n 1 "$out/loops/$text.$prover.log")" ] ||
      bad="$bad; the record of $text $prover says not its report's first line"
    if [ "$prover.$outcome" = gcc.closed ]; then
      [ "$versions" -ge 1 ] && [ "$seconds" != null ] ||
        bad="$bad; the record names no version or time of gcc"
      grep -Eq "^$text +gcc +closed +gcc-[0-9]+ [0-9]" "$log" ||
        bad="$bad; the row of gcc names no Debian package"
    fi
  done <<RECORD
$(printf '%s\n' "$record" | sed 1d)
RECORD
}

log=$out/log
case $case in
  interrupt | orphan)
    # INT to the demo's process group once the rows of gcc are done,
    # those of hang run, and the set-up of hang-setup runs while its rows
    # wait for it; or TERM to the shell that started the demo, which then
    # runs on without it. The demo works in OUT, so that whatever is left
    # of it is found there. An asynchronous command of a script starts
    # with INT ignored: env gives it back.
    mkdir "$out/bin" && provers "$out" gcc hang hang-setup || exit 1
    if [ "$case" = interrupt ]; then
      demo=$(cd "$out" && PROVER_JOBS=4 PROVER_TABLE=$out/table \
        PROGRAM_ROWS=$program_rows prove setsid env --default-signal=INT \
        sh "$source/tools/prove.sh" "$out" </dev/null >"$log" 2>&1 & echo $!)
    else
      demo=$(cd "$out" && PROVER_JOBS=4 PROVER_TABLE=$out/table \
        PROGRAM_ROWS=$program_rows prove setsid sh -c 'sh "$@"; :' started \
        "$source/tools/prove.sh" "$out" </dev/null >"$log" 2>&1 & echo $!)
    fi
    # A line told while no row ends, a second or more after the last did.
    told='^rows: 2 of 6 done; running longest: the set-up of hang-setup, ([1-9]|[1-9][0-9]+) s$'
    tenths=0
    while ! grep -Eq "$told" "$log" && [ -n "$(left "$out")" ] &&
      [ $tenths -lt 600 ]; do
      sleep 0.1
      tenths=$((tenths + 1))
    done
    grep -Eq "$told" "$log" ||
      bad="; no line \"rows: 2 of 6 done; running longest: the set-up of hang-setup, N s\", N from 1"
    if [ "$case" = interrupt ]; then
      kill -s INT -- "-$demo" 2>/dev/null
    else
      kill -s TERM "$demo" 2>/dev/null
    fi
    # It has 30 s to end, and what it started with it.
    tenths=0
    while [ -n "$(left "$out")" ] && [ $tenths -lt 300 ]; do
      sleep 0.1
      tenths=$((tenths + 1))
    done
    [ $tenths -lt 300 ] || bad="$bad; it ran on for 30 s after the signal"
    if [ "$case" = interrupt ]; then
      grep -q '^interrupted: prove.sh: INT; the rows were ended$' "$log" ||
        bad="$bad; no line that the demo was interrupted"
    else
      grep -q '^interrupted: prove.sh: the command that started it is gone; the rows were ended$' "$log" ||
        bad="$bad; no line that the command that started it is gone"
    fi
    for report in $(printf '%s\n' "$c_texts" | sed 's/$/.hang/') setup.hang-setup; do
      head -n 1 "$out/loops/$report.log" 2>/dev/null |
        grep -q "^interrupted: ${report##*.}: the check was not made$" ||
        bad="$bad; $out/loops/$report.log does not start with its interruption"
    done
    for report in $(printf '%s\n' "$c_texts" | sed 's/$/.hang-setup/'); do
      [ ! -e "$out/loops/$report.log" ] ||
        bad="$bad; the row $report began before its set-up ended"
    done
    ! grep -q '^text  ' "$log" || bad="$bad; a table, as if the rows were done"
    finish ;;

  together)
    # The first holds its rows until the second, with a prover of the same
    # name as one of the first's that does not compile, says that it waits
    # for the first: each shows its own rows.
    mkdir "$out/bin" && provers "$out" gcc hold &&
      mv "$out/table" "$out/first.table" &&
      { head -n 1 "$out/first.table" &&
        "$source/tools/prover-rows.sh" "$here/stand-in-provers" broken |
        sed 's/^broken|/gcc|/'; } >"$out/second.table" || exit 1
    (demo "$out/first.table" "$out/first.log"
      echo $got >"$out/first.status") &
    waits() {
      tenths=0
      while ! grep -q "$1" "$2" 2>/dev/null && [ $tenths -lt 150 ]; do
        sleep 0.1
        tenths=$((tenths + 1))
      done
    }
    waits '^rows: ' "$out/first.log"
    (demo "$out/second.table" "$out/second.log"; echo $got >"$out/second.status") &
    waits "^prove.sh: another run works in $out: waiting for it" "$out/second.log"
    for folder in "$out"/loops/*.hold; do : >"$folder/hold" || exit 1; done
    wait
    log=$out/first.log
    [ "$(cat "$out/first.status")" = 0 ] || bad="$bad; the first's status was not 0"
    grep -Fqx "4 rows: closed 4; each row's report is in $out/loops/, as TEXT.PROVER.log" \
      "$log" || bad="$bad; the first did not close its 4 rows"
    shown self.c gcc closed && shown couplet-c.c hold closed ||
      bad="$bad; the first did not show its own rows"
    log=$out/second.log
    [ "$(cat "$out/second.status")" != 0 ] || bad="$bad; the second's status was 0"
    grep -q "^prove.sh: another run works in $out: waiting for it" "$log" ||
      bad="$bad; the second did not say that it waited"
    grep -Fqx "2 rows: does not compile 2; each row's report is in $out/loops/, as TEXT.PROVER.log" \
      "$log" && shown self.c gcc "does not compile" ||
      bad="$bad; the second did not show its own rows"
    cat "$out/first.log" >"$out/log"
    finish ;;

  source-path)
    # A copy of the source in a folder named with an apostrophe and a
    # space, built and run as a user builds the demo, with the prover gcc.
    "$source/tools/need.sh" ninja || exit
    src="$out/it's a copy"
    sh "$source/tests/source-copy.sh" "$source" "$src" || exit 1
    mkdir "$out/bin" && provers "$out" gcc || exit 1
    (cd "$src" && env -u CI PROVER_TABLE="$out/table" timeout 300 sh -c \
      'cmake -S . -B build/demo -G Ninja -DBUILD_TESTING=OFF &&
        cmake --build build/demo --target demo') </dev/null >"$log" 2>&1
    got=$?
    [ $got -eq 0 ] || bad="$bad; its status was $got, not 0"
    grep -Fqx "2 rows: closed 2; each row's report is in $src/build/demo/loops/, as TEXT.PROVER.log" "$log" ||
      bad="$bad; no line that its 2 rows closed"
    finish ;;
esac

row=$("$source/tools/table.sh" "$table" 7 | awk -F'|' -v c="$case" '$1 == c') || exit 1
[ -n "$row" ] || { echo "demo.sh: no case $case in $table" >&2; exit 2; }
IFS='|' read -r case setting provers counts failed_line rows install <<EOF
$row
EOF
# Where a sudo is installed, no case can be without one; on one core,
# no two rows run at once.
if [ "$case" = no-sudo ] && command -v sudo >/dev/null 2>&1; then
  echo "not run: $case, as sudo is installed"
  exit 0
fi
if [ "$case" = at-once ] && [ "$(nproc)" -lt 2 ]; then
  echo "not run: $case, on one core"
  exit 0
fi
mkdir "$out/bin" || exit 1
set --
jobs=""
for word in $setting; do
  case $word in
    -) ;;
    CI=true | PROVER_TIMEOUT=* | PROVER_WINEPREFIX=*) set -- "$@" "$word" ;;
    relative) set -- "$@" PROVER_TABLE=table ;;
    jobs=*) jobs=${word#*=} && set -- "$@" PROVER_JOBS="$jobs" ;;
    id=*) printf '#!/bin/sh\necho %s\n' "${word#id=}" >"$out/bin/id" ;;
    sudo) printf '#!/bin/sh\nexit 1\n' >"$out/bin/sudo" ;;
    taken=*) mkdir -p "$out/loops/${word#taken=}" &&
      : >"$out/loops/${word#taken=}/mine" || exit 1 ;;
  esac
done
chmod +x "$out/bin/"* 2>/dev/null
# shellcheck disable=SC2086 # one word a prover
provers "$out" $provers || exit 1
demo "$out/table" "$log" "$@"

if [ "$failed_line" = - ]; then
  [ $got -eq 0 ] || bad="its status was $got, not 0"
  ! grep -q 'rows failed' "$log" || bad="$bad; a line that rows failed"
else
  [ $got -ne 0 ] || bad="its status was 0"
  sed 's/^ *//' "$log" | grep -Fqx "$failed_line" ||
    bad="$bad; no line \"$failed_line\""
fi
if [ "$install" = - ]; then
  ! grep -q 'To install' "$log" || bad="$bad; an install line"
else
  grep -Fqx "$install" "$log" || bad="$bad; no line \"$install\""
fi
if [ "$counts" = - ]; then
  ! grep -q '^text  ' "$log" || bad="$bad; a table, as if there were rows"
  # CMake wraps its message: its words are compared, one space apart.
  tr -s ' \n' '  ' <"$log" | grep -Fq "$rows" ||
    bad="$bad; no line that says \"$rows\""
  finish
fi
grep -Fqx "$counts; each row's report is in $out/loops/, as TEXT.PROVER.log" "$log" ||
  bad="$bad; no line \"$counts; each row's report is in $out/loops/ ...\""
order || bad="$bad; the table's rows not in the order of its texts and provers"
progress "${counts%% *}" || bad="$bad; no line, or a wrong one, of how far it has got"
# most PROVER...: how many rows of the PROVERs ran at once at the most, by
# the spans they wrote.
most() {
  for prover; do cat "$out"/loops/*."$prover"/span 2>/dev/null; done |
    awk '{ print $1, 1; print $2, -1 }' | sort -n -k1,1 -k2,2 |
    awk '{ n += $2; if (n > most) most = n } END { print most + 0 }'
}
if [ "$case" = at-once ] && [ "$(most meet)" -lt 2 ]; then
  bad="$bad; the rows of meet did not run at once"
fi
if [ -n "$jobs" ] && [ -z "${provers##*count-*}" ]; then
  most=$(most count-a count-b)
  [ "${most:-0}" -ge 1 ] && [ "$most" -le "$jobs" ] ||
    bad="$bad; ${most:-no} rows of count-a and count-b at once, with PROVER_JOBS=$jobs"
fi
record
while read -r text prover result; do
  report=$out/loops/$text.$prover.log
  [ -s "$report" ] || bad="$bad; no report $report"
  shown "$text" "$prover" "$result" ||
    bad="$bad; no row \"$text  $prover  $result\""
  [ "$failed_line" = - ] && continue
  reason "$text" "$prover"
  why=$?
  case $result.$why in
    *.1 | closed.3) ;;
    closed.*) bad="$bad; $text $prover shown failing" ;;
    error.0) ;;
    *.0)
      head -n 1 "$report" | grep -q "^${result%% (*}: " ||
        bad="$bad; $report does not start with \"${result%% (*}: \"" ;;
    *) bad="$bad; $text $prover not shown failing with its report's first lines" ;;
  esac
done <<ROWS
$(printf '%s\n' "$rows" | tr ',' '\n')
ROWS
finish

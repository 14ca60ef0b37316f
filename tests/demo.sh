#!/bin/sh
# Usage: demo.sh WORK PROGRAM=PATH...
# Runs the demo, cmake/scripts/demo.cmake, in folders of WORK, once for
# each case below, on rows of programs of its own (below), run from the
# PROGRAM=PATH given, and a prover table of gcc (provers/provers) and
# stand-ins (tests/close-loop/provers and tests/demo-provers). Each failing
# outcome has a case of its own, beside a row that closes, and must fail
# the demo with a line that names it alone, the first lines of each
# failing row's report under its text and prover, and no word of the rows
# that close. Each case must end counting the outcomes and naming the
# folder of the reports, and give the install line, or none, as the case
# has it: only packages not installed, with sudo only where it is needed
# and there.
#
# The rows run at once, no more at a time than PROVER_JOBS, the set-ups
# first, all at once beside them: the stand-ins meet, count-a, count-b,
# waits, gather-a and gather-b close only so. Whatever order they end in,
# the table shows them in its own, each with its own outcome; before it,
# lines tell how far the demo has got, the last that every row is done.
# Then Ctrl-C, as a terminal sends it to the demo's process group, while
# rows and a set-up hang, must end them all, leave nothing running and
# fail the demo.
set -u
[ $# -ge 2 ] || { echo "usage: demo.sh WORK PROGRAM=PATH..." >&2; exit 2; }
work=$1
shift
here=$(cd "$(dirname "$0")" && pwd) || exit 1
source=$(dirname "$here")
"$source/tools/need.sh" gcc || exit
. "$source/tools/lib/work-folder.sh"
work_folder "$work" demo.sh 120 || exit 1
work=$work_dir

# The demo's rows: the test's own, so that the cases below stay as they
# are whatever programs the project has; a C text that writes itself, and
# a pair of a C and a Pascal text. Each of their programs must be given.
rows=$work/rows.cmake
cat >"$rows" <<'EOF' || exit 1
couplet_program(self      self.c      c      self      SELF.COM)
couplet_program(couplet   couplet-c.c c      couplet-c COUPLET.COM)
couplet_program(couplet-c couplet.pas pascal couplet   COUPLETC.COM)
EOF
# PROGRAM TEXT LANGUAGE PARTNER SIZE DOS, a row a line.
programs=$(cmake -D PROGRAM_ROWS="$rows" -P "$source/cmake/programs.cmake") ||
  exit 1
[ -n "$programs" ] || { echo "demo.sh: no rows in $rows" >&2; exit 1; }
given=" $* "
for program in $(printf '%s\n' "$programs" | cut -d' ' -f1); do
  [ -z "${given##* "$program"=*}" ] ||
    { echo "demo.sh: no $program=PATH given, which its rows run" >&2; exit 2; }
done
for program; do set -- "$@" -D "$program"; shift; done
set -- "$@" -D PROGRAM_ROWS="$rows"
# The C texts, which every stand-in prover compiles.
c_texts=$(printf '%s\n' "$programs" | awk '$3 == "c" { print $2 }')

# case: its folder of WORK
# setting: words, or -: CI=true and PROVER_TIMEOUT=abc are set for the
#   demo; id=N makes id -u say N, sudo puts a sudo on PATH; taken=NAME
#   makes the work folder loops/NAME someone else's, which close-loop.sh
#   refuses: an error of the checker for that row alone; jobs=N sets
#   PROVER_JOBS=N, and where count-a and count-b are, no more of their
#   rows may have run at once
# provers: the rows of the table, in that order
# counts: the demo's line "ROWS rows: COUNTS; each row's report is in ..."
# failed: the demo's line that it failed, or -: it must pass
# rows: TEXT PROVER RESULT, as the table shows them, split by commas; in
#   a case that fails, each that does not close must be shown failing
#   with its report's first lines, and each that closes must not
# install: the install line, or -: there must be none
#
# A bad PROVER_TIMEOUT stops every row, so that case has none that closes.
# The rows of bad-setup and setup-77 run though their set-ups fail, and
# each tells its own outcome; at-once needs two cores.
cases=$(cat <<'EOF' | "$source/tools/table.sh" - 7
# case  | setting            | provers              | counts                               | failed                                 | rows | install
differs | -                  | lf                   | 2 rows: closed 1, differs 1          | 1 of 2 rows failed: differs 1          | self.c lf closed, couplet-c.c lf differs | -
compile | -                  | gcc broken           | 4 rows: closed 2, does not compile 2 | 2 of 4 rows failed: does not compile 2 | self.c gcc closed, self.c broken does not compile, couplet-c.c broken does not compile | -
run     | -                  | gcc mute             | 4 rows: closed 2, run failed 2       | 2 of 4 rows failed: run failed 2       | couplet-c.c gcc closed, self.c mute run failed, couplet-c.c mute run failed | -
ci      | CI=true id=0       | gcc absent           | 4 rows: closed 2, not installed 2    | 2 of 4 rows failed: not installed 2    | self.c gcc closed, self.c absent not installed (absent-cc), couplet-c.c absent not installed (absent-cc) | To install what is missing: apt-get install absent-cc
usage   | -                  | gcc -dash            | 4 rows: closed 2, error 2            | 2 of 4 rows failed: error 2            | self.c gcc closed, self.c -dash error, couplet-c.c -dash error | -
taken   | taken=self.c.gcc   | gcc                  | 2 rows: closed 1, error 1            | 1 of 2 rows failed: error 1            | couplet-c.c gcc closed, self.c gcc error | -
timeout | PROVER_TIMEOUT=abc | lf                   | 2 rows: error 2                      | 2 of 2 rows failed: error 2            | self.c lf error, couplet-c.c lf error | -
passing | id=0               | gcc absent no-runner | 6 rows: closed 2, not installed 4    | -                                      | self.c gcc closed, couplet-c.c gcc closed, self.c absent not installed (absent-cc), couplet-c.c no-runner not installed (coreutils frob) | To install what is missing: apt-get install absent-cc frob
sudo    | id=1000 sudo       | absent no-runner     | 4 rows: not installed 4              | -                                      | self.c no-runner not installed (coreutils frob) | To install what is missing: sudo apt-get install absent-cc frob
no-sudo | id=1000            | absent no-runner     | 4 rows: not installed 4              | -                                      | self.c no-runner not installed (coreutils frob) | To install what is missing, as root: apt-get install absent-cc frob
at-once | -                  | meet                 | 2 rows: closed 2                     | -                                      | self.c meet closed, couplet-c.c meet closed | -
jobs    | jobs=2             | meet count-a count-b | 6 rows: closed 6                     | -                                      | self.c count-a closed, couplet-c.c meet closed, couplet-c.c count-b closed | -
set-up  | -                  | gcc waits            | 4 rows: closed 4                     | -                                      | self.c waits closed, couplet-c.c waits closed | -
set-ups | id=0               | bad-setup gcc setup-77 | 6 rows: closed 2, not installed 2, error 2 | 2 of 6 rows failed: error 2 | self.c bad-setup error, self.c gcc closed, couplet-c.c bad-setup error | To install what is missing: apt-get install frob
gather  | jobs=1             | gather-a gcc gather-b | 6 rows: closed 6                    | -                                      | self.c gather-a closed, couplet-c.c gather-b closed, self.c gcc closed | -
EOF
) || exit 1

# The demo's log, LOG: shown TEXT PROVER RESULT is 0 when the table has
# that row.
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
    "$source/tools/table.sh" "$out/table" 8 |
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

failed=0 skipped=""
while IFS='|' read -r case setting provers counts failed_line rows install; do
  # Where a sudo is installed, no case can be without one; on one core,
  # no two rows run at once.
  if [ "$case" = no-sudo ] && command -v sudo >/dev/null 2>&1; then
    skipped="$skipped; $case, as sudo is installed"
    continue
  fi
  if [ "$case" = at-once ] && [ "$(nproc)" -lt 2 ]; then
    skipped="$skipped; $case, on one core"
    continue
  fi
  out=$work/$case
  log=$out/log
  mkdir "$out" "$out/bin" || exit 1
  ci="" timeout="" jobs=""
  for word in $setting; do
    case $word in
      -) ;;
      CI=true) ci=true ;;
      PROVER_TIMEOUT=*) timeout=${word#*=} ;;
      jobs=*) jobs=${word#*=} ;;
      id=*) printf '#!/bin/sh\necho %s\n' "${word#id=}" >"$out/bin/id" ;;
      sudo) printf '#!/bin/sh\nexit 1\n' >"$out/bin/sudo" ;;
      taken=*) mkdir -p "$out/loops/${word#taken=}" &&
        : >"$out/loops/${word#taken=}/mine" || exit 1 ;;
    esac
  done
  chmod +x "$out/bin/"* 2>/dev/null
  for prover in $provers; do
    grep -h "^$prover *|" "$source/provers/provers" "$here/close-loop/provers" \
      "$here/demo-provers"
  done >"$out/table"
  (
    unset CI PROVER_TIMEOUT PROVER_JOBS
    [ -n "$ci" ] && export CI=true
    [ -n "$timeout" ] && export PROVER_TIMEOUT="$timeout"
    [ -n "$jobs" ] && export PROVER_JOBS="$jobs"
    PATH=$out/bin:$PATH PROVER_TABLE=$out/table cmake "$@" -D OUT="$out" \
      -P "$source/cmake/scripts/demo.cmake"
  ) </dev/null >"$log" 2>&1 8>&-
  got=$?
  bad=""
  if [ "$failed_line" = - ]; then
    [ $got -eq 0 ] || bad="its status was $got, not 0"
    ! grep -q 'rows failed' "$log" || bad="$bad; a line that rows failed"
  else
    [ $got -ne 0 ] || bad="its status was 0"
    sed 's/^ *//' "$log" | grep -Fqx "$failed_line" ||
      bad="$bad; no line \"$failed_line\""
  fi
  grep -Fqx "$counts; each row's report is in $out/loops/, as TEXT.PROVER.log" "$log" ||
    bad="$bad; no line \"$counts; each row's report is in $out/loops/ ...\""
  if [ "$install" = - ]; then
    ! grep -q 'To install' "$log" || bad="$bad; an install line"
  else
    grep -Fqx "$install" "$log" || bad="$bad; no line \"$install\""
  fi
  order || bad="$bad; the table's rows not in the order of its texts and provers"
  progress "${counts%% *}" || bad="$bad; no line, or a wrong one, of how far it has got"
  if [ -n "$jobs" ] && [ -z "${provers##*count-*}" ]; then
    most=$(sort -n "$out/loops/cache/at-once" 2>/dev/null | tail -n 1)
    [ "${most:-0}" -ge 1 ] && [ "$most" -le "$jobs" ] ||
      bad="$bad; ${most:-no} rows of count-a and count-b at once, with PROVER_JOBS=$jobs"
  fi
  # The record, read back whole: a row for each of the table's, each
  # text's hash that of the text, and what proved gcc named.
  record=$(cmake -D FILE="$out/record.json" -P "$here/record.cmake" 2>&1) ||
    bad="$bad; the record $out/record.json does not read back: $record"
  printf '%s\n' "$record" | sed -n 1p | grep -Eq "^date [0-9-]+T[0-9:]+Z rows ${counts%% *}$" ||
    bad="$bad; the record has not ${counts%% *} rows and a date"
  while read -r text sha256 prover outcome seconds versions; do
    [ "$sha256" = "$(sha256sum <"$out/$text" | cut -d' ' -f1)" ] ||
      bad="$bad; the record's hash of $text is not sha256sum's"
    if [ "$prover.$outcome" = gcc.closed ]; then
      [ "$versions" -ge 1 ] && [ "$seconds" != null ] ||
        bad="$bad; the record names no version or time of gcc"
      grep -Eq "^$text +gcc +closed +gcc-[0-9]+ [0-9]" "$log" ||
        bad="$bad; the row of gcc names no Debian package"
    fi
  done <<RECORD
$(printf '%s\n' "$record" | sed 1d)
RECORD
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
  if [ -n "$bad" ]; then
    echo "demo, $case: ${bad#; }; it wrote:"
    cat "$log"
    failed=1
  fi
done <<EOF
$cases
EOF

# Ctrl-C: INT to the demo's process group, as a terminal sends it, once
# the rows of gcc are done, those of hang run, and the set-up of
# hang-setup runs while its rows wait for it. The demo works in OUT, so
# that whatever is left of it is found there. An asynchronous command of
# a script starts with INT ignored: env gives it back.
out=$(cd -P -- "$work" && pwd)/interrupt log=$out/log
mkdir "$out" || exit 1
for prover in gcc hang hang-setup; do
  grep -h "^$prover *|" "$source/provers/provers" "$here/demo-provers"
done >"$out/table"
(
  cd "$out" || exit 1
  unset CI PROVER_TIMEOUT
  # Room for the rows that hang, and for the others.
  PROVER_JOBS=4 PROVER_TABLE=$out/table exec setsid env --default-signal=INT \
    cmake "$@" -D OUT="$out" -P "$source/cmake/scripts/demo.cmake"
) </dev/null >"$log" 2>&1 8>&- &
demo=$!
# in_out: the processes that work in OUT, one look at /proc.
in_out() {
  find /proc -mindepth 2 -maxdepth 2 -name cwd -printf '%h %l\n' 2>/dev/null |
    out=$out awk '{
      dir = substr($0, length($1) + 2); out = ENVIRON["out"]
      if (dir == out || index(dir, out "/") == 1) print substr($1, 7)
    }'
}
# A line told while no row ends, 2 s or more after the last did.
told='^rows: 2 of 6 done; running longest: the set-up of hang-setup, ([2-9]|[1-9][0-9]+) s$'
tenths=0
while ! grep -Eq "$told" "$log" && kill -0 $demo 2>/dev/null &&
  [ $tenths -lt 600 ]; do
  sleep 0.1
  tenths=$((tenths + 1))
done
bad=""
grep -Eq "$told" "$log" ||
  bad="; no line \"rows: 2 of 6 done; running longest: the set-up of hang-setup, N s\", N from 2"
kill -s INT -- -$demo 2>/dev/null
tenths=0
while kill -0 $demo 2>/dev/null && [ $tenths -lt 300 ]; do
  sleep 0.1
  tenths=$((tenths + 1))
done
if kill -0 $demo 2>/dev/null; then
  bad="$bad; it ran on for 30 s after INT"
  kill -s KILL -- -$demo 2>/dev/null
fi
wait $demo
got=$?
[ $got -ne 0 ] || bad="$bad; its status was 0"
# What it started has 20 s to end, the TERM and KILL of each step.
end=$(($(date +%s) + 20))
while [ -n "$(in_out)" ] && [ "$(date +%s)" -lt $end ]; do
  sleep 0.1
done
left=$(in_out)
if [ -n "$left" ]; then
  # shellcheck disable=SC2086 # one word a process
  bad="$bad; left running: $(ps -o pid=,args= -p "$(echo $left | tr ' ' ,)" |
    awk '{ printf "%s%s", sep, $0; sep = "; " }')"
  # shellcheck disable=SC2086
  kill -s KILL $left 2>/dev/null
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
if [ -n "$bad" ]; then
  echo "demo, interrupted: ${bad#; }; it wrote:"
  cat "$log"
  failed=1
fi

[ $failed -eq 0 ] || exit 1
echo "demo: each outcome counted, failing rows shown with their reasons, the rows at once in the table's order, with how far it has got, and the status right; Ctrl-C ended every row${skipped:+; not run$skipped}"

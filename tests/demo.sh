#!/bin/sh
# Usage: demo.sh WORK PROGRAM=PATH...
# Runs the demo, cmake/scripts/demo.cmake, with the programs PROGRAM=PATH
# in folders of WORK, once for each case below, on a prover table of gcc
# (provers/table) and stand-ins (tests/close-loop/provers and
# tests/demo-provers). Each failing outcome has a case of its own, beside
# a row that closes, and must fail the demo with a line that names it
# alone, the first lines of each failing row's report under its text and
# prover, and no word of the rows that close. Each case must end counting
# the outcomes and naming the folder of the reports, and give the install
# line, or none, as the case has it: only packages not installed, with
# sudo only where it is needed and there.
set -u
[ $# -ge 2 ] || { echo "usage: demo.sh WORK PROGRAM=PATH..." >&2; exit 2; }
work=$1
shift
here=$(cd "$(dirname "$0")" && pwd) || exit 1
source=$(dirname "$here")
"$source/tools/need.sh" gcc || exit
for program; do set -- "$@" -D "$program"; shift; done
rm -rf "$work" && mkdir -p "$work" || exit 1

# case: its folder of WORK
# setting: words, or -: CI=true and PROVER_TIMEOUT=abc are set for the
#   demo; id=N makes id -u say N, sudo puts a sudo on PATH; taken=NAME
#   makes the work folder loops/NAME someone else's, which close-loop.sh
#   refuses: an error of the checker for that row alone
# provers: the rows of the table, in that order
# counts: the demo's line "ROWS rows: COUNTS; each row's report is in ..."
# failed: the demo's line that it failed, or -: it must pass
# rows: TEXT PROVER RESULT, as the table shows them, split by commas; in
#   a case that fails, each that does not close must be shown failing
#   with its report's first lines, and each that closes must not
# install: the install line, or -: there must be none
#
# A bad PROVER_TIMEOUT stops every row, so that case has none that closes.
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
    field(ENVIRON["text"]) && field(ENVIRON["prover"]) && s == ENVIRON["result"] {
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

failed=0 skipped=""
while IFS='|' read -r case setting provers counts failed_line rows install; do
  # Where a sudo is installed, no case can be without one.
  if [ "$case" = no-sudo ] && command -v sudo >/dev/null 2>&1; then
    skipped="$skipped $case"
    continue
  fi
  out=$work/$case
  log=$out/log
  mkdir "$out" "$out/bin" || exit 1
  ci="" timeout=""
  for word in $setting; do
    case $word in
      -) ;;
      CI=true) ci=true ;;
      PROVER_TIMEOUT=*) timeout=${word#*=} ;;
      id=*) printf '#!/bin/sh\necho %s\n' "${word#id=}" >"$out/bin/id" ;;
      sudo) printf '#!/bin/sh\nexit 1\n' >"$out/bin/sudo" ;;
      taken=*) mkdir -p "$out/loops/${word#taken=}" &&
        : >"$out/loops/${word#taken=}/mine" || exit 1 ;;
    esac
  done
  chmod +x "$out/bin/"* 2>/dev/null
  for prover in $provers; do
    grep -h "^$prover *|" "$source/provers/table" "$here/close-loop/provers" \
      "$here/demo-provers"
  done >"$out/table"
  (
    unset CI PROVER_TIMEOUT
    [ -n "$ci" ] && export CI=true
    [ -n "$timeout" ] && export PROVER_TIMEOUT="$timeout"
    PATH=$out/bin:$PATH PROVER_TABLE=$out/table cmake "$@" -D OUT="$out" \
      -P "$source/cmake/scripts/demo.cmake"
  ) </dev/null >"$log" 2>&1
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
[ $failed -eq 0 ] || exit 1
echo "demo: each outcome counted, failing rows shown with their reasons, and the status right${skipped:+; not run, as sudo is installed:$skipped}"

#!/bin/sh
# Usage: rows.sh [--setup PROVER WORK REPORT]... [PROVER TEXT EXPECTED WORK REPORT]...
#
# Runs close-loop.sh for each row, as many rows at a time as PROVER_JOBS
# says (by default nproc, the cores): close-loop.sh PROVER TEXT EXPECTED
# WORK, with what it writes, standard error too, in the file REPORT. Each
# --setup is close-loop.sh --setup PROVER WORK: they all start first, at
# once, beside the rows, as the longest of them can be most of the run. A
# row of PROVER starts once that set-up has ended, however it ended: a row
# whose set-up failed still runs, and tells its own outcome. Whatever
# PROVER is, close-loop.sh judges it, and the row has its outcome.
#
# When all have ended, prints the status of each, in the order given, one
# a line. While they run, tells on standard error how many rows are done
# of how many, and which of those that run has run longest: a line about
# once a second, and one when all are done.
#
# Each check runs in a process group of its own. INT, TERM or HUP ends
# them all, and so does a PIPE, when what reads standard error is gone:
# each group is sent TERM (close-loop.sh ends what it runs), and KILL
# 10 s later if any of it lives on; then the status is 130, 143, 129 or
# 141, and nothing is printed on standard output. Status 2 for wrong
# arguments, 1 for a bad PROVER_JOBS.
set -u
unset CDPATH
say() { printf '%s\n' "$*"; }
usage() {
  say "usage: rows.sh [--setup PROVER WORK REPORT]... [PROVER TEXT EXPECTED WORK REPORT]..." >&2
  exit 2
}
fail() { say "error: $*" >&2; exit 1; }
here=$(cd -P -- "$(dirname -- "$0")" && pwd) || exit 1
jobs=${PROVER_JOBS:-$(nproc 2>/dev/null || echo 2)}
case $jobs in
  '' | *[!0-9]* | 0* | ?????*)
    fail "PROVER_JOBS=$(printf '%s' "$jobs" | sed ':a;N;$!ba;s/\n/\\n/g'):" \
      "a whole number of rows at a time, from 1 to 9999" ;;
esac

# Each check N: kind_N (setup or row), prover_N, work_N, report_N, and
# for a row text_N, expected_N and after_N, the set-up it waits for;
# state_N is waiting, running or ended; pid_N and began_N (in seconds)
# are set as it starts, status_N as it ends. eval reads them into these.
kind="" prover="" text="" expected="" work="" report="" state="" after=""
pid="" began=""
n=0 rows=0
while [ $# -gt 0 ]; do
  n=$((n + 1))
  if [ "$1" = --setup ]; then
    [ $# -ge 4 ] || usage
    eval "kind_$n=setup prover_$n=\$2 work_$n=\$3 report_$n=\$4"
    shift 4
  else
    [ $# -ge 5 ] || usage
    eval "kind_$n=row prover_$n=\$1 text_$n=\$2 expected_$n=\$3 work_$n=\$4"
    eval "report_$n=\$5 after_$n="
    rows=$((rows + 1))
    shift 5
  fi
  eval "state_$n=waiting"
done
[ $n -gt 0 ] || usage
i=1
while [ $i -le $n ]; do
  eval "kind=\$kind_$i prover=\$prover_$i"
  if [ "$kind" = setup ]; then
    k=1
    while [ $k -le $n ]; do
      eval "[ \"\$kind_$k\" = row ] && [ \"\$prover_$k\" = \"\$prover\" ] &&
        [ -z \"\$after_$k\" ] && after_$k=$i"
      k=$((k + 1))
    done
  fi
  i=$((i + 1))
done

# A row is named by its text's file name and its prover.
name() {
  eval "kind=\$kind_$1 prover=\$prover_$1"
  if [ "$kind" = setup ]; then
    say "the set-up of $prover"
  else
    eval "text=\$text_$1"
    say "${text##*/} $prover"
  fi
}
# start N: check N, in a session and so a process group of its own, which
# the terminal's Ctrl-C does not reach: it is ended here.
start() {
  eval "kind=\$kind_$1 prover=\$prover_$1 work=\$work_$1 report=\$report_$1"
  if [ "$kind" = setup ]; then
    setsid sh "$here/close-loop.sh" --setup "$prover" "$work" \
      </dev/null >"$report" 2>&1 &
  else
    eval "text=\$text_$1 expected=\$expected_$1"
    setsid sh "$here/close-loop.sh" "$prover" "$text" "$expected" "$work" \
      </dev/null >"$report" 2>&1 &
  fi
  eval "pid_$1=\$! state_$1=running began_$1=\$now"
  [ "$kind" = setup ] || running=$((running + 1))
}
# progress: how many rows are done, and what has run longest.
progress() {
  longest="" since=$((now + 1))
  i=1
  while [ $i -le $n ]; do
    eval "state=\$state_$i"
    if [ "$state" = running ]; then
      eval "began=\$began_$i"
      [ "$began" -lt "$since" ] && since=$began longest=$i
    fi
    i=$((i + 1))
  done
  line="rows: $rows_done of $rows done"
  [ -n "$longest" ] &&
    line="$line; running longest: $(name "$longest"), $((now - since)) s"
  say "$line" >&2
  quiet=0
}

# lives N: some process of check N's group, or the check itself before
# it has made its group, is there.
lives() {
  eval "pid=\$pid_$1"
  kill -s 0 -- "-$pid" 2>/dev/null || kill -s 0 "$pid" 2>/dev/null
}
# each STATE COMMAND: COMMAND N for each check N in STATE.
each() {
  e=1
  while [ $e -le $n ]; do
    eval "[ \"\$state_$e\" = \"\$1\" ]" && "$2" $e
    e=$((e + 1))
  done
}
# signal N: the signal sig to check N's group, or to the check itself
# before it has made its group.
signal() {
  eval "pid=\$pid_$1"
  kill -s "$sig" -- "-$pid" 2>/dev/null || kill -s "$sig" "$pid" 2>/dev/null
}
left() { lives "$1" && left=yes; }
# On an interrupt every group is ended, and waited for; so when the
# reader of its lines is gone. The check started last may not have been
# counted as running yet.
interrupted() {
  trap '' INT TERM HUP PIPE
  sig=TERM
  last=${!:-}
  if [ -n "$last" ]; then
    kill -s TERM -- "-$last" 2>/dev/null || kill -s TERM "$last" 2>/dev/null
  fi
  each running signal
  tenths=0
  while :; do
    left=""
    each running left
    [ -n "$left" ] && [ $tenths -lt 100 ] || break
    sleep 0.1
    tenths=$((tenths + 1))
  done
  sig=KILL
  [ -z "$left" ] || each running signal
  wait
  say "interrupted: rows.sh: $rows_done of $rows rows were done; the others were ended" >&2
  exit "$1"
}
# running counts the rows that run, not the set-ups.
ended=0 rows_done=0 running=0 quiet=0
now=$(date +%s) || exit 1
trap 'interrupted 130' INT
trap 'interrupted 143' TERM
trap 'interrupted 129' HUP
trap 'interrupted 141' PIPE

while :; do
  # What has ended: its status, from the shell that waited for it.
  i=1
  while [ $i -le $n ]; do
    eval "state=\$state_$i pid=\${pid_$i:-}"
    if [ "$state" = running ] && ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      eval "status_$i=$? state_$i=ended"
      ended=$((ended + 1))
      if eval "[ \"\$kind_$i\" = row ]"; then
        running=$((running - 1)) rows_done=$((rows_done + 1))
      fi
    fi
    i=$((i + 1))
  done
  # What may start: the set-ups first, all of them, then each row whose
  # set-up has ended, in the order given, while fewer rows than jobs run.
  for pass in setup row; do
    i=1
    while [ $i -le $n ] && { [ $pass = setup ] || [ $running -lt "$jobs" ]; }
    do
      eval "kind=\$kind_$i state=\$state_$i after=\${after_$i:-}"
      if [ "$kind" = $pass ] && [ "$state" = waiting ]; then
        ready=yes
        if [ -n "$after" ]; then
          eval "[ \"\$state_$after\" = ended ]" || ready=""
        fi
        [ -n "$ready" ] && start $i
      fi
      i=$((i + 1))
    done
  done
  # A line about once a second, and one when all have ended.
  if [ $quiet -ge 10 ] || [ $ended -eq $n ]; then
    progress
  fi
  [ $ended -lt $n ] || break
  sleep 0.1
  now=$(date +%s)
  quiet=$((quiet + 1))
done

trap - INT TERM HUP PIPE
i=1
while [ $i -le $n ]; do
  eval "say \"\$status_$i\"" || exit 1
  i=$((i + 1))
done

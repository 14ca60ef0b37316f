# Sourced (. tools/lib/bounded.sh || exit 1): the one way that the tools
# and tests here run a command that they must be able to stop, and stop it.
#
#   bounded LIMIT COMMAND...
#       runs COMMAND, with the caller's standard streams alone (no
#       descriptor from 3 to 9, such as a lock, reaches it) and the signals
#       of a terminal (INT and QUIT not ignored), in a process group of
#       its own by coreutils' timeout: after LIMIT seconds (0: no limit)
#       it is sent TERM, and KILL a grace period later. When it has ended,
#       whatever it left running is ended the same way. Returns COMMAND's
#       status, and sets bounded_timed_out to yes when LIMIT ended it.
#   bounded_stop
#       for a trap of INT, TERM or HUP: ends the command that bounded
#       runs, and what it left, and waits for them.
#   marked COMMAND...
#       runs COMMAND as bounded does, but in the caller's process group,
#       so that a signal to the group reaches it as it reaches the caller
#       (which passes on to marked_pid what comes to it alone), and with
#       no limit: when it has ended, what it left running is ended, by its
#       mark. Returns its status, waiting on through the caller's traps.
#   bounded_end_all
#       for a helper process of the caller's shell, once that shell is
#       gone (killed, say): ends what every command that it ran bounded or
#       marked has left, by their marks.
#   bounded_seconds NAME VALUE
#       fails, with one line on standard error, unless VALUE (of the
#       setting NAME) is a number of seconds above 0 and below a million,
#       as sleep takes it.
#
# The grace period is COUPLET_GRACE seconds (5). timeout ends the group;
# what left it, such as a program in a session of its own, it cannot see.
# So each command carries a mark in its environment, COUPLET_RUN, below
# the mark of the command that runs it (a path of marks, one a level),
# and a process that still carries the mark, or one below it, once the
# command has ended is ended too. Only a process that empties its
# environment and leaves the group escapes both.

bounded_seconds() {
  case $2 in
    '' | . | *[!0-9.]* | *.*.*) ;;
    *[1-9]*)
      # Below a million, which every tool that takes a time here takes.
      case ${2%%.*} in ??????? | ????????*) ;; *) return 0 ;; esac ;;
  esac
  # On one line, its line ends shown as \n.
  printf 'error: %s=%s: a number of seconds above 0 and below a million\n' \
    "$1" "$(printf '%s' "$2" | sed ':a;N;$!ba;s/\n/\\n/g')" >&2
  return 1
}
bounded_grace=${COUPLET_GRACE:-5}
bounded_seconds COUPLET_GRACE "$bounded_grace" || return 1
bounded_tenths=$(LC_ALL=C awk -v g="$bounded_grace" 'BEGIN { printf "%d", g * 10 }')
# A mark is digits, - and /: any other is none of ours.
case ${COUPLET_RUN-} in *[!0-9/-]*) COUPLET_RUN="" ;; esac
bounded_pid="" bounded_mark="" bounded_count=0 bounded_timed_out=""

# bounded_marked MARK: the processes that carry MARK, or a mark below it.
bounded_marked() {
  grep -lzE "^COUPLET_RUN=$1(/|\$)" /proc/[0-9]*/environ 2>/dev/null |
    sed 's|^/proc/\([0-9]*\)/environ$|\1|'
}

# bounded_group GROUP: a process of GROUP, where GROUP is given, runs; one
# that has ended and waits to be reaped does not count (after "PID (NAME) "
# in its stat, the state, the parent, the group). Only a group that kill
# still finds is looked for.
bounded_group() {
  [ -n "$1" ] && kill -s 0 -- "-$1" 2>/dev/null &&
    cat /proc/[0-9]*/stat 2>/dev/null | LC_ALL=C awk -v group="$1" '
    { sub(/^.*\) /, "") } $3 == group && $1 != "Z" { found = 1; exit }
    END { exit !found }'
}
# bounded_end GROUP MARK: TERM to GROUP (where given) and to what carries
# MARK; KILL, after the grace period, to what is left of either.
bounded_end() {
  bounded_left=$(bounded_marked "$2")
  bounded_group "$1" || [ -n "$bounded_left" ] || return 0
  [ -z "$1" ] || kill -s TERM -- "-$1" 2>/dev/null
  # shellcheck disable=SC2086 # one word a process
  [ -z "$bounded_left" ] || kill -s TERM $bounded_left 2>/dev/null
  bounded_waited=0
  while [ $bounded_waited -lt "$bounded_tenths" ] &&
    { bounded_group "$1" || [ -n "$(bounded_marked "$2")" ]; }; do
    sleep 0.1
    bounded_waited=$((bounded_waited + 1))
  done
  [ -z "$1" ] || kill -s KILL -- "-$1" 2>/dev/null
  bounded_left=$(bounded_marked "$2")
  # shellcheck disable=SC2086
  [ -z "$bounded_left" ] || kill -s KILL $bounded_left 2>/dev/null
  return 0
}

bounded_end_all() {
  bounded_end "" "${COUPLET_RUN:+$COUPLET_RUN/}$$-[0-9]+-[0-9]+"
}

# A mark of its own: this shell, a count and the time, so that two
# subshells of one script, which share $$, still differ.
bounded_new_mark() {
  bounded_count=$((bounded_count + 1))
  bounded_began=$(date +%s.%N)
  bounded_mark=${COUPLET_RUN:+$COUPLET_RUN/}$$-$bounded_count-${bounded_began%.*}${bounded_began#*.}
}

# bounded_wait PID: its status, once it has ended: a trap of the caller's
# that returns breaks off a wait, and the wait goes on.
bounded_wait() {
  while :; do
    wait "$1" 2>/dev/null
    bounded_got=$?
    [ $bounded_got -gt 128 ] && kill -s 0 "$1" 2>/dev/null || break
  done
  return $bounded_got
}

marked() {
  bounded_new_mark
  COUPLET_RUN=$bounded_mark env --default-signal=INT,QUIT -- "$@" \
    3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- &
  marked_pid=$!
  bounded_wait "$marked_pid"
  marked_status=$?
  marked_pid=""
  bounded_end "" "$bounded_mark"
  return $marked_status
}

bounded() {
  bounded_limit=$1
  shift
  bounded_timed_out=""
  bounded_new_mark
  COUPLET_RUN=$bounded_mark timeout -k "$bounded_grace" "$bounded_limit" \
    env --default-signal=INT,QUIT -- "$@" 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- &
  bounded_pid=$!
  bounded_wait "$bounded_pid"
  bounded_status=$?
  bounded_end "$bounded_pid" "$bounded_mark"
  bounded_pid=""
  # timeout says 124, or 137 where it had to KILL; a command may end so by
  # itself, but not after LIMIT.
  case $bounded_status in
    124 | 137)
      LC_ALL=C awk -v a="$bounded_began" -v b="$(date +%s.%N)" -v limit="$bounded_limit" \
        'BEGIN { exit !(limit > 0 && b - a >= limit) }' && bounded_timed_out=yes ;;
  esac
  return $bounded_status
}

bounded_stop() {
  [ -n "$bounded_pid" ] || return 0
  # timeout passes TERM on to the group, and KILL after the grace period.
  kill -s TERM "$bounded_pid" 2>/dev/null
  wait "$bounded_pid" 2>/dev/null
  bounded_end "$bounded_pid" "$bounded_mark"
  bounded_pid=""
}

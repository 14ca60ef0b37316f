#!/bin/sh
# Usage: report.sh REPORT CHECK...
# Runs the check CHECK (tools/close-loop.sh and its arguments), keeps all
# that it writes in the file REPORT, then writes that on standard output
# too, and ends with the check's status: the command of each loop test
# (cmake/loops.cmake), so of each row of the demo. A report that starts
# with no outcome of tools/outcomes, as when the checker is killed (by
# KILL, say, as the system does when memory runs out), is given one: its
# first line is then "error: ..." and says how the checker ended, and the
# status is the error's. Whatever the check left running ends with it,
# even in a session of its own (lib/bounded.sh).
set -u
[ $# -ge 2 ] || { echo "usage: report.sh REPORT CHECK..." >&2; exit 2; }
here=$(cd -P -- "$(dirname -- "$0")" && pwd) || exit 1
. "$here/lib/bounded.sh" || exit 1
report=$1
shift
outcomes=$("$here/table.sh" "$here/outcomes" 6) || exit 1
mkdir -p -- "$(dirname -- "$report")" && : >"$report" ||
  { echo "error: cannot write the report $report" >&2; exit 1; }
# The check runs in this script's process group, where a signal to the
# group reaches it at once; one to this script alone is passed on.
trap '[ -z "${marked_pid:-}" ] || kill -s TERM "$marked_pid" 2>/dev/null' \
  INT TERM HUP
marked "$@" >"$report" 2>&1
status=$?

first=$(head -n 1 "$report")
told=$(printf '%s\n' "$outcomes" | while IFS='|' read -r word _; do
  case $first in "$word: "*) echo yes; break ;; esac
done)
if [ -z "$told" ]; then
  if [ $status -gt 128 ]; then
    how="ended by signal $((status - 128)) ($(kill -l $((status - 128))))"
  else
    how="ended with status $status"
  fi
  status=$(printf '%s\n' "$outcomes" | awk -F'|' '$1 == "error" { print $2 }')
  { printf 'error: the checker %s before it told an outcome: %s\n' "$how" "$*" &&
    cat "$report"; } >"$report.new" && mv -f -- "$report.new" "$report" || {
    echo "error: cannot write the report $report" >&2
    exit "$status"
  }
fi
cat "$report"
exit "$status"

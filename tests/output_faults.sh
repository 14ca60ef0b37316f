#!/bin/sh
# Usage: output_faults.sh PROGRAM NAME EXPECTED
# Runs PROGRAM with standard output where a write fails, and where it
# works; checks the status, standard error and the bytes written.
program=$1 name=$2 expected=$3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

# check WHAT STATUS REASON: REASON empty means nothing on standard error.
check() {
  status=$(cat "$tmp/status")
  if [ -n "$3" ]; then want="$name: write error: $3"; else want=""; fi
  got=$(cat "$tmp/err")
  if [ "$status" != "$2" ] || [ "$got" != "$want" ] ||
     [ "$(wc -l <"$tmp/err")" -ne "$([ -n "$want" ] && echo 1 || echo 0)" ]; then
    echo "$1: status $status, standard error '$got'; wanted $2, '$want'"
    failed=1
  fi
}

"$program" >/dev/full 2>"$tmp/err"; echo $? >"$tmp/status"
check "/dev/full" 1 "No space left on device"

"$program" >&- 2>"$tmp/err"; echo $? >"$tmp/status"
check "closed" 1 "Bad file descriptor"

: >"$tmp/read-only"
"$program" 1<"$tmp/read-only" 2>"$tmp/err"; echo $? >"$tmp/status"
check "read-only descriptor" 1 "Bad file descriptor"

# A pipe with no reader left: open the fifo both ways, add a write end,
# and close the first, so the write end never blocks and has no reader.
mkfifo "$tmp/fifo"
exec 3<>"$tmp/fifo" 4>"$tmp/fifo" 3<&-
(trap '' PIPE; exec "$program" >&4 2>"$tmp/err"); echo $? >"$tmp/status"
check "pipe without reader, SIGPIPE ignored" 1 "Broken pipe"

# With SIGPIPE at its default the signal ends the program, as any filter.
if env --default-signal=PIPE true 2>/dev/null; then
  env --default-signal=PIPE "$program" >&4 2>"$tmp/err"; echo $? >"$tmp/status"
  check "pipe without reader, SIGPIPE at its default" 141 ""
fi
exec 4>&-

{ "$program" 2>"$tmp/err"; echo $? >"$tmp/status"; } | cat >"$tmp/out"
check "pipe" 0 ""
cmp -s "$tmp/out" "$expected" || { echo "pipe: bytes differ"; failed=1; }

"$program" >"$tmp/out" 2>"$tmp/err"; echo $? >"$tmp/status"
check "file" 0 ""
cmp -s "$tmp/out" "$expected" || { echo "file: bytes differ"; failed=1; }

exit $failed

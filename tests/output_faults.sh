#!/bin/sh
# Usage: output_faults.sh PROGRAM NAME EXPECTED [ZERO_WRITE]
# Runs PROGRAM with standard output where a write fails, and where it
# works; checks the status, standard error and the bytes written.
# ZERO_WRITE is a library that, preloaded, makes every write to standard
# output return 0. RUNNER, if set, is the command that runs PROGRAM (an
# emulator), one path; STOPPED_WRITE, if set, is tests/stopped_write,
# which stops and continues PROGRAM in its write. LIMIT, if set, bounds
# each run, in seconds: one that has not ended by then hangs, and so
# would the others, so the script stops there.
set -u
[ $# -eq 3 ] || [ $# -eq 4 ] || {
  echo "usage: output_faults.sh PROGRAM NAME EXPECTED [ZERO_WRITE]" >&2
  exit 2
}
program=$1 name=$2 expected=$3 zero_write=${4:-}
runner=${RUNNER:-} limit=${LIMIT:-}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

# run [COMMAND...]: PROGRAM, with RUNNER, within LIMIT, run by COMMAND
# (such as env) where given.
run() {
  if [ -n "$limit" ]; then
    "$@" timeout -k 5 "$limit" ${runner:+"$runner"} "$program"
  else
    "$@" ${runner:+"$runner"} "$program"
  fi
}

# check WHAT STATUS REASON: REASON empty means nothing on standard error.
check() {
  status=$(cat "$tmp/status")
  case $limit.$status in
    ?*.124 | ?*.137) echo "$1: did not end within $limit s"; exit 1 ;;
  esac
  if [ -n "$3" ]; then want="$name: write error: $3"; else want=""; fi
  got=$(cat "$tmp/err")
  if [ "$status" != "$2" ] || [ "$got" != "$want" ] ||
     [ "$(wc -l <"$tmp/err")" -ne "$([ -n "$want" ] && echo 1 || echo 0)" ]; then
    echo "$1: status $status, standard error '$got'; wanted $2, '$want'"
    failed=1
  fi
}

run >/dev/full 2>"$tmp/err"; echo $? >"$tmp/status"
check "/dev/full" 1 "No space left on device"

run >&- 2>"$tmp/err"; echo $? >"$tmp/status"
check "closed" 1 "Bad file descriptor"

: >"$tmp/read-only"
run 1<"$tmp/read-only" 2>"$tmp/err"; echo $? >"$tmp/status"
check "read-only descriptor" 1 "Bad file descriptor"

# A pipe with no reader left: open the fifo both ways, add a write end,
# and close the first, so the write end never blocks and has no reader.
mkfifo "$tmp/fifo"
exec 3<>"$tmp/fifo" 4>"$tmp/fifo" 3<&-
(trap '' PIPE; run >&4 2>"$tmp/err"); echo $? >"$tmp/status"
check "pipe without reader, SIGPIPE ignored" 1 "Broken pipe"

# With SIGPIPE at its default the signal ends the program, as any filter.
if env --default-signal=PIPE true 2>/dev/null; then
  run env --default-signal=PIPE >&4 2>"$tmp/err"; echo $? >"$tmp/status"
  check "pipe without reader, SIGPIPE at its default" 141 ""
fi
exec 4>&-

# A file that may grow by one block only: the first write is cut short and
# the next one fails. The file must hold the text's first bytes.
(trap '' XFSZ; ulimit -f 1; run >"$tmp/out" 2>"$tmp/err")
echo $? >"$tmp/status"
check "short write" 1 "File too large"
size=$(wc -c <"$tmp/out")
if [ "$size" -eq 0 ] || [ "$size" -ge "$(wc -c <"$expected")" ] ||
   ! head -c "$size" "$expected" | cmp -s - "$tmp/out"; then
  echo "short write: the file holds $size bytes, not the text's first ones"
  failed=1
fi

# A write that makes no progress is reported, never tried again. LD_PRELOAD
# splits at spaces, so it names the library alone, and ld.so finds it on
# LD_LIBRARY_PATH, which does not split there.
if [ -n "$zero_write" ]; then
  timeout 10 env LD_LIBRARY_PATH="$(dirname "$zero_write")" \
    LD_PRELOAD="$(basename "$zero_write")" \
    ${runner:+"$runner"} "$program" >"$tmp/out" 2>"$tmp/err"
  echo $? >"$tmp/status"
  check "write that makes no progress" 1 "Input/output error"
fi

# A write that a stop and a continue broke off, which Linux fails with
# EINTR on a socket with a send time limit: it is tried again.
if [ -n "${STOPPED_WRITE:-}" ]; then
  timeout 60 "$STOPPED_WRITE" "$program" >"$tmp/out" 2>"$tmp/err"
  echo $? >"$tmp/status"
  check "write broken off by a stop" 0 ""
  cmp -s "$tmp/out" "$expected" || { echo "write broken off by a stop: bytes differ"; failed=1; }
fi

{ run 2>"$tmp/err"; echo $? >"$tmp/status"; } | cat >"$tmp/out"
check "pipe" 0 ""
cmp -s "$tmp/out" "$expected" || { echo "pipe: bytes differ"; failed=1; }

run >"$tmp/out" 2>"$tmp/err"; echo $? >"$tmp/status"
check "file" 0 ""
cmp -s "$tmp/out" "$expected" || { echo "file: bytes differ"; failed=1; }

exit $failed

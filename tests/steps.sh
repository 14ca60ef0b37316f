#!/bin/sh
# Usage: steps.sh WORK
# close-loop.sh leaves nothing running and blames no text for what is
# not the text's, with its work in folders of WORK. Two checks into one
# folder each give their own verdict. Each step is ended at its limit, on
# an interrupt and when it ends, whatever it leaves running; a full disk
# is the check's error; a damaged cache is built again; a runner's
# folders are its own.
set -u
unset CDPATH
[ $# -eq 1 ] || { echo "usage: steps.sh WORK" >&2; exit 2; }
source=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
work=$1
. "$source/tests/close-loop/checks.sh"
# alive: the processes of PIDS that still run; one that has ended and
# waits to be reaped does not.
alive() {
  [ -f "$PIDS" ] || return 0
  while read -r pid; do
    sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | grep -qv '^Z' && echo "$pid"
  done <"$PIDS"
  rm -f "$PIDS"
}

# Two checks at once into one WORK, one of a text that closes and one of
# one that does not: each gives its own verdict, into a folder that one
# of them makes as the other looks at it, and into one made before.
sed 's/stdio/STDIO/' "$self" >"$work/other.c" || exit 1
pairs=0
while [ $pairs -lt 10 ]; do
  shared=$work/shared-$((pairs % 5))
  sh "$source/tools/close-loop.sh" lf "$self" "$self" "$shared" \
    >"$work/first" 2>&1 &
  first=$! background=$!
  sh "$source/tools/close-loop.sh" lf "$work/other.c" "$self" "$shared" \
    >"$work/second" 2>&1
  second=$?
  wait $first
  [ $? -eq 0 ] && grep -q '^closed: lf$' "$work/first" ||
    fail "two at once: the text that closes: $(cat "$work/first")"
  [ $second -eq 3 ] && grep -q '^differs: lf: ' "$work/second" ||
    fail "two at once: the text that differs: $(cat "$work/second")"
  pairs=$((pairs + 1))
done

# A run that ignores TERM is killed after the grace period, long before
# its own 30 s; what a run leaves behind is ended with it.
# Both at once, as each waits out the grace period.
for prover in stubborn deaf-child; do
  PROVER_TIMEOUT=0.5 PIDS=$work/$prover.pids timeout 20 sh \
    "$source/tools/close-loop.sh" $prover "$self" "$self" "$work/$prover" \
    >"$work/$prover.report" 2>&1 &
  background="$background $!"
done
wait
background=""
for prover in stubborn deaf-child; do
  cat "$work/$prover.report"
  grep -qx "run failed: $prover: timed out after 0.5 s" "$work/$prover.report" ||
    fail "$prover, which ignores TERM: it did not time out"
  [ -z "$(PIDS=$work/$prover.pids alive)" ] ||
    fail "$prover, which ignores TERM, lives on"
done
loop lingering "$work/loop" || fail "a run that leaves a process: closed expected"
[ -z "$(alive)" ] || fail "what a run left behind lives on"

# An interrupt of the checker ends the run too. A shell starts a command
# in the background with INT ignored; at a terminal it is not.
rm -f "$PIDS"
PROVER_TIMEOUT=60 env --default-signal=INT sh "$source/tools/close-loop.sh" \
  waiting "$self" "$self" "$work/loop" >"$work/report" 2>&1 &
checker=$!
tenths=0
until [ -s "$PIDS" ] || [ $tenths -ge 100 ]; do
  sleep 0.1
  tenths=$((tenths + 1))
done
kill -s INT "$checker"
wait "$checker"
status=$?
expect 130 "an interrupt" '^interrupted: waiting: the check was not made$'
[ -s "$PIDS" ] || fail "an interrupt: the run never started"
[ -z "$(alive)" ] || fail "an interrupt: the run lives on"

# A cache is used only when it is whole: one of its files removed, it is
# built again.
loop cached-file "$work/cache/loop" || fail "a cache: closed expected"
rm "$work/cache/prover-cache/file/part" || exit 1
loop cached-file "$work/cache/loop" || fail "a damaged cache: closed expected"
grep -q '^whole$' "$work/cache/prover-cache/file/part" ||
  fail "a damaged cache was not built again"

# --setup makes the set-up alone, where a check then finds it.
rm -rf "$work/cache/prover-cache" || exit 1
sh "$source/tools/close-loop.sh" --setup cached-file "$work/cache/setup" \
  >"$work/report" 2>&1
status=$?
cat "$work/report"
expect 0 "the set-up alone" '^set up: cached-file$'
grep -q '^whole$' "$work/cache/prover-cache/file/part" ||
  fail "the set-up alone made no cache"

# A full disk under WORK, a small file system of its own where one can be
# mounted here (as root, or in a namespace of the user's), is the check's
# error, whether the compile or the run fills it.
mkdir "$work/small" || exit 1
if unshare -m true 2>/dev/null; then
  as=""
elif unshare -rm true 2>/dev/null; then
  as=-r
else
  as=none
fi
if [ "$as" = none ]; then
  echo "not tried here: a full disk (unshare cannot mount a file system)"
else
  for prover in filler filler-cc; do
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare $as -m sh -c 'mount -t tmpfs -o size=512k tmpfs "$1" &&
      exec sh "$2/tools/close-loop.sh" "$3" "$4" "$4" "$1/loop"' full \
      "$work/small" "$source" "$prover" "$self" >"$work/report" 2>&1
    status=$?
    cat "$work/report"
    expect 1 "a full disk, $prover" '^error: the work folder .* cannot take more'
  done
fi

# dosbox.sh, run from a folder that holds dos/, leaves it as it is.
mkdir -p "$work/dosbox/dos/c" && echo theirs >"$work/dosbox/dos/c/notes" &&
  echo theirs >"$work/dosbox/dos/dosbox.conf" &&
  printf '\270\000\114\315\041' >"$work/dosbox/EXIT.COM" || exit 1
# Without dosbox, need.sh says so: not tried here, or in CI a failure.
"$source/tools/need.sh" dosbox
case $? in
  0)
    (cd "$work/dosbox" && "$source/provers/dosbox.sh" EXIT.COM) ||
      fail "dosbox.sh: it did not run a DOS program"
    [ "$(cat "$work/dosbox/dos/c/notes" "$work/dosbox/dos/dosbox.conf")" = \
      "$(printf 'theirs\ntheirs')" ] && [ "$(ls -A "$work/dosbox/dos")" = \
      "$(printf 'c\ndosbox.conf')" ] || fail "dosbox.sh changed a folder dos/" ;;
  77) ;;
  *) fail "dosbox.sh: not tried" ;;
esac
[ $failed -eq 0 ] && echo "passed: every step bounded and ended, every fault in its class"
exit $failed

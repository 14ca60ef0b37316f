#!/bin/sh
# Usage: steps.sh CASE WORK
#        steps.sh --cases
# close-loop.sh leaves nothing running and blames no text for what is
# not the text's, with its work in the folder WORK. Each CASE is a test of
# its own (close_loop.steps.CASE); --cases lists them:
#   at-once      two checks into one folder each give their own verdict
#   term         a run that ignores TERM, or leaves one that does, is
#                killed a grace period after its limit
#   left         what a run leaves running is ended with it, even in a
#                session of its own
#   interrupt    an interrupt of the checker ends its run too
#   killed       a checker killed by KILL is named so in its report
#                (tools/report.sh), and what it left is ended
#   cache        a cache that is not whole, its files or its sums, is
#                built again; --setup makes it alone; a whole one given
#                by a relative path is taken
#   full-disk    a full disk is the check's error
#   dosbox       a runner's folders are its own
set -u
unset CDPATH
cases="at-once term left interrupt killed cache full-disk dosbox"
[ "$*" = --cases ] && { echo "$cases"; exit 0; }
[ $# -eq 2 ] && case " $cases " in *" $1 "*) ;; *) false ;; esac ||
  { echo "usage: steps.sh CASE WORK | steps.sh --cases" >&2; exit 2; }
step=$1
source=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
work=$2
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

case $step in
  at-once)
    # One of a text that closes and one of one that does not: each gives
    # its own verdict, into a folder that one of them makes as the other
    # looks at it, and into one made before.
    sed 's/stdio/STDIO/' "$self" >"$work/other.c" || exit 1
    pairs=0
    while [ $pairs -lt 10 ]; do
      shared=$work/shared-$((pairs % 5))
      at_once "$source/tools/close-loop.py" lf "$self" "$self" "$shared" \
        >"$work/first" 2>&1
      loop lf "$work/other.c" "$self" "$shared" >"$work/second"
      wait
      grep -q '^closed: lf$' "$work/first" ||
        fail "two at once: the text that closes: $(cat "$work/first")"
      [ "$status" -eq 3 ] && grep -q '^differs: lf: ' "$work/second" ||
        fail "two at once: the text that differs: $(cat "$work/second")"
      pairs=$((pairs + 1))
    done ;;

  term)
    # Killed a grace period after the limit, long before its own 30 s;
    # both at once, as each waits out the grace period. COUPLET_GRACE
    # makes it short here: the checks have 4 s, not the 5 s of the grace
    # that it stands in for.
    for prover in stubborn deaf-child; do
      at_once env COUPLET_GRACE=0.5 PROVER_TIMEOUT=0.5 PIDS="$work/$prover.pids" \
        timeout 4 "$source/tools/close-loop.py" $prover "$self" "$self" \
        "$work/$prover" >"$work/$prover.report" 2>&1
    done
    wait
    for prover in stubborn deaf-child; do
      cat "$work/$prover.report"
      grep -qx "run failed: $prover: timed out after 0.5 s" "$work/$prover.report" ||
        fail "$prover, which ignores TERM: it did not time out"
      [ -z "$(PIDS=$work/$prover.pids alive)" ] ||
        fail "$prover, which ignores TERM, lives on"
    done ;;

  left)
    for prover in lingering session; do
      loop "$prover" "$work/$prover" || fail "$prover: closed expected"
      [ -z "$(alive)" ] || fail "$prover: what its run left lives on"
    done ;;

  interrupt)
    # A shell starts a command in the background with INT ignored; at a
    # terminal it is not.
    PROVER_TIMEOUT=60 env --default-signal=INT "$source/tools/close-loop.py" \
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
    [ -z "$(alive)" ] || fail "an interrupt: the run lives on" ;;

  killed)
    # The stand-in leaves a program in a session of its own, KILLs its
    # checker and hangs; report.sh must end within seconds, not with the
    # checker's limit, and end what was left.
    timeout 15 "$source/tools/report.py" "$work/killed.log" \
      "$source/tools/close-loop.py" killer "$self" "$self" "$work/loop" \
      >"$work/report" 2>&1
    status=$?
    [ $status -ne 124 ] || fail "report.sh hung when its checker was killed"
    expect 1 "a killed checker" \
      '^error: the checker ended by signal 9 \(KILL\) before it told an outcome'
    cmp -s "$work/report" "$work/killed.log" ||
      fail "report.sh did not keep what it showed"
    [ -z "$(alive)" ] || fail "what a killed checker left lives on" ;;

  cache)
    # A cache is used only when it is whole: with one of its files
    # removed, or one changed and its sums emptied, or one changed and its
    # sum taken out, it is built again.
    cache=$work/cache/prover-cache/file
    loop cached-file "$work/cache/loop" || fail "a cache: closed expected"
    for damage in removed emptied shortened; do
      case $damage in
        removed) rm "$cache/part" ;;
        emptied) echo damaged >"$cache/part" && : >"$cache.sums" ;;
        shortened) echo damaged >"$cache/part" &&
          sed -i '/ \.\/part$/d' "$cache.sums" && [ -s "$cache.sums" ] ;;
      esac || exit 1
      loop cached-file "$work/cache/loop" ||
        fail "a cache with a file $damage: closed expected"
      grep -q '^whole$' "$cache/part" ||
        fail "a cache with a file $damage was not built again"
    done
    # --setup makes the set-up alone, where a check then finds it.
    rm -rf "$work/cache/prover-cache" || exit 1
    bounded 20 "$source/tools/close-loop.py" --setup cached-file \
      "$work/cache/setup" >"$work/report" 2>&1
    status=$?
    cat "$work/report"
    expect 0 "the set-up alone" '^set up: cached-file$'
    grep -q '^whole$' "$work/cache/prover-cache/file/part" ||
      fail "the set-up alone made no cache"
    # A runner of provers/ given a relative PROVER_CACHE, as by hand, takes
    # the whole cache there as it is: a build now would fail.
    (cd "$work/cache" && PROVER_CACHE=prover-cache bounded 20 sh -c \
      '. "$1/provers/lib/prover-cache.sh" && build() { false; } &&
        prover_cache file "the file"' sh "$source") >"$work/report" 2>&1 ||
      fail "a whole cache given by a relative path: $(cat "$work/report")" ;;

  full-disk)
    # A small file system of its own under WORK, where one can be mounted
    # here (as root, or in a namespace of the user's), whether the compile
    # or the run fills it.
    mkdir "$work/small" || exit 1
    if unshare -m true 2>/dev/null; then
      as=""
    elif unshare -rm true 2>/dev/null; then
      as=-r
    else
      echo "not tried here: a full disk (unshare cannot mount a file system)"
      exit 0
    fi
    for prover in filler filler-cc; do
      # shellcheck disable=SC2016 # expanded by the inner shell
      bounded 20 unshare $as -m sh -c 'mount -t tmpfs -o size=512k tmpfs "$1" &&
        exec sh "$2/tools/close-loop.sh" "$3" "$4" "$4" "$1/loop"' full \
        "$work/small" "$source" "$prover" "$self" >"$work/report" 2>&1
      status=$?
      cat "$work/report"
      expect 1 "a full disk, $prover" '^error: the work folder .* cannot take more'
    done ;;

  dosbox)
    # dosbox.sh, run from a folder that holds dos/, leaves it as it is.
    mkdir -p "$work/dosbox/dos/c" && echo theirs >"$work/dosbox/dos/c/notes" &&
      echo theirs >"$work/dosbox/dos/dosbox.conf" &&
      printf '\270\000\114\315\041' >"$work/dosbox/EXIT.COM" || exit 1
    # Without dosbox, need.sh says so: a skip, or in CI a failure.
    "$source/tools/need.sh" dosbox || exit
    (cd "$work/dosbox" && "$source/provers/dosbox.sh" EXIT.COM) ||
      fail "dosbox.sh: it did not run a DOS program"
    [ "$(cat "$work/dosbox/dos/c/notes" "$work/dosbox/dos/dosbox.conf")" = \
      "$(printf 'theirs\ntheirs')" ] && [ "$(ls -A "$work/dosbox/dos")" = \
      "$(printf 'c\ndosbox.conf')" ] || fail "dosbox.sh changed a folder dos/" ;;
esac
[ $failed -eq 0 ] && echo "passed: $step"
exit $failed

#!/bin/sh
# Usage: . prover-cache.sh; prover_cache NAME WHAT
#
# For the runners of provers/table that build a part of their compiler
# once: prover_cache runs the caller's function build, which must leave
# the folder $PROVER_CACHE/NAME in place when it succeeds, unless that
# folder is there already. A lock lets tests in parallel share one build.
# When build fails, its log is shown after "WHAT did not build:" on
# standard error, and the status is 1.

prover_cache() {
  : "${PROVER_CACHE:?set PROVER_CACHE to a folder of the build tree}"
  mkdir -p "$PROVER_CACHE" || return 1
  (
    flock 9 || exit 1
    [ -d "$PROVER_CACHE/$1" ] || build >"$PROVER_CACHE/$1.log" 2>&1 || {
      echo "$2 did not build:" >&2
      cat "$PROVER_CACHE/$1.log" >&2
      exit 1
    }
  ) 9>"$PROVER_CACHE/$1.lock"
}

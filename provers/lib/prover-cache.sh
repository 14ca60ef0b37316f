#!/bin/sh
# Usage: . prover-cache.sh; prover_cache NAME WHAT
#
# For the runners of provers/provers that build a part of their compiler
# once: prover_cache runs the caller's function build, which must leave
# the folder $PROVER_CACHE/NAME in place when it succeeds, unless that
# folder is there already and whole. Whole is every file as the build left
# it, by the sums kept in NAME.sums beside it: a cache that lacks them,
# whose sums are empty or name other files than it holds, or whose files
# differ from them, is built again. A lock lets tests in
# parallel share one build; it is waited for up to PROVER_SETUP_TIMEOUT
# seconds (900). When build fails, its log is shown after "WHAT did not
# build:" on standard error, and the status is 1.

prover_cache() {
  : "${PROVER_CACHE:?set PROVER_CACHE to a folder of the build tree}"
  mkdir -p -- "$PROVER_CACHE" 2>/dev/null && [ -w "$PROVER_CACHE" ] || {
    echo "the prover cache $PROVER_CACHE cannot be written: give a folder" \
      "that can, in PROVER_CACHE" >&2
    return 1
  }
  (
    # By its whole path, the check of its sums is made from inside it.
    case $PROVER_CACHE in
      /*) cache=$PROVER_CACHE/$1 ;;
      *) cache=$PWD/$PROVER_CACHE/$1 ;;
    esac
    LC_ALL=C flock -w "${PROVER_SETUP_TIMEOUT:-900}" 9 || {
      echo "waited ${PROVER_SETUP_TIMEOUT:-900} s for the lock $PROVER_CACHE/$1.lock: another run builds $2" >&2
      exit 1
    }
    [ -d "$cache" ] && [ -s "$cache.sums" ] &&
      [ "$(cd -P -- "$cache" && find . -type f | LC_ALL=C sort)" = \
        "$(sed 's/^[0-9a-f]\{64\}  //' "$cache.sums" | LC_ALL=C sort)" ] &&
      (cd -P -- "$cache" && sha256sum --quiet --strict -c -- "$cache.sums") \
        >/dev/null 2>&1 && exit 0
    [ -e "$cache" ] && echo "$2 in $cache: not whole, built again" >&2
    rm -rf -- "$cache" "$cache.sums" &&
      build >"$cache.log" 2>&1 &&
      (cd -P -- "$cache" && find . -type f -exec sha256sum -- {} +) \
        >"$cache.sums.new" 2>>"$cache.log" &&
      mv -- "$cache.sums.new" "$cache.sums" || {
      echo "$2 did not build:" >&2
      cat -- "$cache.log" >&2
      rm -rf -- "$cache" "$cache.sums.new"
      exit 1
    }
  ) 9>"$PROVER_CACHE/$1.lock"
}

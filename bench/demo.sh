#!/bin/sh
# Usage: bench/demo.sh [RUNS [REVISION]]
#
# Times the demo as a user runs it, `cmake --workflow --preset demo`
# (configure and build included), in a clone of REVISION (HEAD) of this
# repository, made in build/bench-demo/: cold, from an empty build/ (so
# with a new wine prefix, build/wine of the clone, and new caches), then
# warm, everything built. Then each of the demo's rows alone, close-loop.sh
# with a prover cache and a wine prefix of its own, cold (both new) and
# warm (the same again). Then the test workflow's build alone from an
# empty build/, the whole test workflow from an empty build/, and its
# slowest test as ctest times it. RUNS runs (1, at most 100) of all that,
# each run's figures as it ends, then each figure's spread. The logs and
# the figures are left in build/bench-demo/.
#
# No schedule of the rows on C cores (nproc) ends before the slowest row
# alone, nor before the sum of the rows alone over C: the larger of the
# two is the bound, and demo/bound says how far the demo is from it; nor
# does the test workflow end before its build and its slowest test. A
# committed REVISION is what is timed; what is not committed is not.
# build/ of this folder and its caches are not touched.
set -u
unset CDPATH
say() { printf '%s\n' "$*"; }
fail() { say "bench/demo.sh: $*" >&2; exit 1; }
[ $# -le 2 ] || { say "usage: bench/demo.sh [RUNS [REVISION]]" >&2; exit 2; }
runs=${1:-1} revision=${2:-HEAD}
case $runs in
  '' | *[!0-9]* | 0*) runs=0 ;;
esac
[ "$runs" -ge 1 ] && [ "$runs" -le 100 ] || {
  say "usage: bench/demo.sh [RUNS [REVISION]], RUNS a whole number from 1 to 100" >&2
  exit 2
}
root=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
"$root/tools/need.sh" git cmake ninja >&2 || exit 1
commit=$(git -C "$root" rev-parse --verify --quiet "$revision^{commit}") ||
  fail "$revision: no such commit in $root"
# shellcheck source-path=SCRIPTDIR source=../tools/lib/work-folder.sh
. "$root/tools/lib/work-folder.sh"
work=$root/build/bench-demo
work_folder "$work" bench-demo.sh || exit 1
src=$work/source
git clone --quiet --no-checkout -- "$root" "$src" 8>&- &&
  git -C "$src" checkout --quiet --detach "$commit" 8>&- ||
  fail "cannot clone $commit of $root into $src"
# As a user runs it: none of the checker's settings but the machine's.
unset PROVER_TABLE PROVER_CACHE PROVER_WINEPREFIX PROVER_TIMEOUT \
  PROVER_SETUP_TIMEOUT PROVER_JOBS
cores=$(nproc) || exit 1

now() { date +%s.%N; }
# What is timed runs bounded (tools/lib/bounded.sh), so that a signal to
# this script ends all of it (a workflow's ninja and ctest too), and
# nothing is left running.
. "$root/tools/lib/bounded.sh" || exit 1
ended() {
  trap '' INT TERM HUP
  bounded_stop
  # Wine's server and programs run in sessions of their own: they are
  # ended before the next run empties their prefixes.
  for prefix in "$src/build/wine" "$work"/alone.*/*.wine; do
    [ -d "$prefix" ] && [ -n "${server:-}" ] &&
      { WINEPREFIX=$prefix timeout 10 "$server" -k
        WINEPREFIX=$prefix timeout 10 "$server" -w; } </dev/null >/dev/null 2>&1 8>&-
  done
  say "bench/demo.sh: interrupted" >&2
  exit "$1"
}
trap 'ended 130' INT
trap 'ended 143' TERM
trap 'ended 129' HUP
# timed LOG COMMAND...: COMMAND's status, run in the clone with its output
# in LOG; took is its wall time in seconds.
timed() {
  log=$1
  shift
  start=$(now)
  bounded 0 sh -c 'cd -P -- "$1" && shift && exec "$@"' timed "$src" "$@" \
    </dev/null >"$log" 2>&1
  status=$?
  took=$(LC_ALL=C awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
  return $status
}
# A wine prefix's server lives on a few seconds after its last program,
# and writes into it: it is waited for before the prefix goes.
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=$(command -v wineserver) || server=""
unwine() {
  [ -d "$1" ] && [ -n "$server" ] &&
    WINEPREFIX=$1 timeout 60 "$server" -w </dev/null >/dev/null 2>&1 8>&-
  rm -rf -- "$1" "$1.lock"
}
# figure RUN NAME SECONDS [WHAT]: kept for the spread.
figure() { say "$1 $2 $3 ${4:-}" >>"$work/figures"; }
: >"$work/figures" || exit 1

# The rows, as the demo makes them: TEXT PROVER EXPECTED.
cmake -P "$src/cmake/loops.cmake" >"$work/rows.all" 2>&1 &&
  tr '|' ' ' <"$work/rows.all" | awk '{ print $3, $2, $4 }' >"$work/rows" ||
  fail "cannot read the rows of $src: $(cat "$work/rows.all")"
rows=$(wc -l <"$work/rows")

say "bench/demo.sh: $runs run(s) of $commit on $cores cores, $rows rows, in $work"
run=1
while [ $run -le "$runs" ]; do
  unwine "$src/build/wine"
  rm -rf -- "$src/build"
  timed "$work/demo-cold.$run.log" cmake --workflow --preset demo ||
    fail "the demo failed, cold: see $work/demo-cold.$run.log"
  figure $run demo-cold "$took"
  timed "$work/demo-warm.$run.log" cmake --workflow --preset demo ||
    fail "the demo failed, warm: see $work/demo-warm.$run.log"
  figure $run demo-warm "$took"

  # Each row alone, in a folder, cache and wine prefix of its own.
  alone=$work/alone.$run
  mkdir "$alone" || exit 1
  while read -r text prover expected; do
    row=$alone/$text.$prover
    for state in cold warm; do
      timed "$row.$state.log" env PROVER_CACHE="$row.cache" \
        PROVER_WINEPREFIX="$row.wine" sh tools/close-loop.sh "$prover" \
        "$src/build/demo/$text" "$src/build/demo/$expected" "$row" ||
        fail "$text $prover alone, $state: not closed: see $row.$state.log"
      figure $run "row-$state" "$took" "$text $prover"
    done
    # A wine prefix is large: only the figures are kept.
    unwine "$row.wine"
    rm -rf -- "$row" "$row.cache"
  done <"$work/rows"

  # The test workflow's build alone, from an empty build/, then the
  # whole workflow from an empty build/ again.
  unwine "$src/build/wine"
  rm -rf -- "$src/build"
  timed "$work/test-build.$run.log" sh -c \
    'cmake --preset test && cmake --build --preset test' ||
    fail "the test workflow's build failed: see $work/test-build.$run.log"
  figure $run test-build "$took"
  unwine "$src/build/wine"
  rm -rf -- "$src/build"
  timed "$work/test-cold.$run.log" cmake --workflow --preset test
  figure $run test-cold "$took" "status $status"
  # ctest's line of each test: "N/M Test #K: NAME .... Passed 0.12 sec".
  sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' \
    "$work/test-cold.$run.log" | sort -n | tail -n 1 >"$work/slowest"
  read -r slowest test <"$work/slowest" || slowest=0 test="(none timed)"
  figure $run test-slowest "$slowest" "$test"

  # This run's figures, and the bound of the demo.
  LC_ALL=C awk -v run=$run -v cores="$cores" -v rows="$rows" '
    $1 != run { next }
    { what = $4; for (i = 5; i <= NF; i++) what = what " " $i }
    $2 ~ /^row-/ {
      state = substr($2, 5); sum[state] += $3
      if ($3 > max[state]) { max[state] = $3; slow[state] = what }
      next
    }
    { t[$2] = $3; w[$2] = what }
    END {
      printf "run %d:\n", run
      for (k = 1; k <= 2; k++) {
        state = k == 1 ? "cold" : "warm"
        bound = sum[state] / cores
        if (max[state] > bound) bound = max[state]
        printf "  demo %s %.1f s; rows alone %s: sum %.1f s, over %d cores %.1f s,",
          state, t["demo-" state], state, sum[state], cores, sum[state] / cores
        printf " slowest %.1f s (%s); bound %.1f s; demo/bound %.2f\n",
          max[state], slow[state], bound, t["demo-" state] / bound
        printf "%s rows-%s-sum %.2f\n%s rows-%s-slowest %.2f\n", run, state,
          sum[state], run, state, max[state] >>figures
        printf "%s bound-%s %.2f\n%s ratio-%s %.3f\n", run, state, bound,
          run, state, t["demo-" state] / bound >>figures
      }
      # No schedule of the tests ends before the build and the slowest.
      bound = t["test-build"] + t["test-slowest"]
      printf "  tests cold %.1f s (%s); their build alone %.1f s, slowest test %.1f s (%s);",
        t["test-cold"], w["test-cold"], t["test-build"], t["test-slowest"],
        w["test-slowest"]
      printf " bound %.1f s; tests/bound %.2f\n", bound, t["test-cold"] / bound
      printf "%s bound-tests %.2f\n%s ratio-tests %.3f\n", run, bound, run,
        t["test-cold"] / bound >>figures
    }' figures="$work/figures" "$work/figures"
  rm -rf -- "$alone"
  run=$((run + 1))
done

# The clone's build holds a wine prefix of 700 MB: only the logs and the
# figures are kept.
unwine "$src/build/wine"
rm -rf -- "$src/build"

# Each figure over the runs: lowest, median, highest.
say ""
say "$runs run(s) on $cores cores: lowest, median, highest"
LC_ALL=C awk '
  $2 ~ /^row-/ { next }
  { v[$2, ++n[$2]] = $3; if (!($2 in seen)) { seen[$2] = 1; order[++k] = $2 } }
  END {
    for (i = 1; i <= k; i++) {
      f = order[i]; m = n[f]
      for (a = 1; a <= m; a++) s[a] = v[f, a]
      for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++)
        if (s[b] < s[a]) { x = s[a]; s[a] = s[b]; s[b] = x }
      med = m % 2 ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
      unit = f ~ /^ratio/ ? "" : " s"
      printf "  %-18s %7.2f%s %7.2f%s %7.2f%s\n", f, s[1], unit, med, unit,
        s[m], unit
    }
  }' "$work/figures"
say "targets, on a 15-core machine: demo/bound at most 1.3 warm, and the demo no slower cold"

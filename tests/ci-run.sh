#!/bin/sh
# Usage: ci-run.sh WORK
# .ci/run, its jobs side by side, in a tree of its own in the folder WORK
# (a path with a space): this .ci/ and tools/lib/ beside workflows of the
# tree's own, stand-ins for the install, the lint and the reproducibility
# check, and a cross CPU. Every job passes: status 0, a line for each.
# Two workflows fail at once (FIXTURE_FAILS): status 1, each named, with
# the lines of its failing step, apart from the other's, and not those
# of the steps that passed; the others still run, and pass. test-clang fails: the
# lint, which waits for it, never runs and has no verdict, which fails CI
# too.
set -u
[ $# -eq 1 ] || { echo "usage: ci-run.sh WORK" >&2; exit 2; }
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
"$source/tools/need.sh" cmake ninja ctest dpkg flock || exit
. "$source/tools/lib/work-folder.sh"
work_folder "$1" ci-run.sh 120 || exit 1
tree="$work_dir/the tree"
mkdir -p "$tree/tools" "$tree/cmake" && cp -R "$source/.ci" "$tree/.ci" &&
  cp -R "$source/tools/lib" "$tree/tools/lib" &&
  cp "$source/tools/table.sh" "$tree/tools/" || exit 1
# stand_in FILE TEXT: a script that says TEXT and ends with 0.
stand_in() {
  printf '#!/bin/sh\necho "%s"\n' "$2" >"$tree/$1" && chmod +x "$tree/$1"
}
stand_in tools/install.sh "install: every package is installed" &&
  stand_in tools/lint.sh "the lint ran" &&
  stand_in .ci/reproducible.sh "the reproducibility check ran" || exit 1
native=$(dpkg --print-architecture) || exit 1
other=arm64
[ "$native" != arm64 ] || other=riscv64
printf '%s | qemu | g++ | -\n%s | qemu | g++ | -\n' "$native" "$other" >"$tree/cmake/cpus" ||
  exit 1
cat >"$tree/CMakeLists.txt" <<'CMAKE' || exit 1
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
add_test(NAME fine COMMAND sh -c "echo the fine test ran")
if(FIXTURE_FAILS STREQUAL PRESET)
  add_test(NAME broken COMMAND sh -c "echo the broken test of ${PRESET} fails; exit 1")
endif()
CMAKE
# Each workflow configures, builds and tests; a configure preset's
# FIXTURE_FAILS, from the environment, names the one that fails.
presets="test test-clang sanitize cross demo"
# list ENTRY: ENTRY for each preset, @ its name, joined by commas.
list() {
  for preset in $presets; do
    printf '%s\n' "$1" | sed "s/@/$preset/g"
  done | sed '$!s/$/,/'
}
# shellcheck disable=SC2016 # CMake's own variables
cat >"$tree/CMakePresets.json" <<JSON || exit 1
{
  "version": 6,
  "configurePresets": [
    {"name": "_base", "hidden": true, "generator": "Ninja",
     "binaryDir": "\${sourceDir}/build/\${presetName}",
     "cacheVariables": {"FIXTURE_FAILS": "\$env{FIXTURE_FAILS}"}},
    $(list '{"name": "@", "inherits": "_base", "cacheVariables": {"PRESET": "@"}}' |
      sed 's|"cross", "inherits": "_base",|&\n     "binaryDir": "${sourceDir}/build/cross-$env{COUPLET_CPU}",|')
  ],
  "buildPresets": [$(list '{"name": "@", "configurePreset": "@"}')],
  "testPresets": [$(list '{"name": "@", "configurePreset": "@", "output": {"outputOnFailure": true}}')],
  "workflowPresets": [$(list '{"name": "@", "steps": [{"type": "configure", "name": "@"}, {"type": "build", "name": "@"}, {"type": "test", "name": "@"}]}')]
}
JSON
failed=0
fail() { printf '%s\n' "$*"; failed=1; }
# run [SETTING...]: .ci/run in the tree with the SETTINGs, as CI runs it;
# out is what it printed, status its status.
run() {
  rm -rf "$tree/build"
  out=$(env "$@" CI=true sh "$tree/.ci/run" </dev/null 2>&1)
  status=$?
}
# has TEXT: out holds a line with TEXT.
has() { printf '%s\n' "$out" | grep -qF -- "$1"; }

run FIXTURE_FAILS=
[ $status -eq 0 ] || fail "every job passes, but the status is $status: $out"
for name in test test-clang sanitize "cross-$other" lint "reproducible-$other"; do
  printf '%s\n' "$out" | grep -q "ci: passed: $name, [0-9.]* s\$" ||
    fail "$name passed without a line that says so: $out"
done
has "ci: 6 passed, 0 failed" || fail "every job passes, not said so: $out"
# A job's lines name it, where a path in them may hold any word.
printf '%s\n' "$out" | grep -Eq '^(\[[0-9]+/[0-9]+\] demo|ci: [a-z]+: demo,)' &&
  fail "the demo, which CI leaves out, ran: $out"
has "the fine test ran" && fail "a job that passed showed its lines: $out"

# One at a time too, so that the jobs after a failing one are sure to
# start after it has failed.
for broken in sanitize cross; do
  name=$broken
  [ "$broken" != cross ] || name=cross-$other
  for jobs in 4 1; do
    run FIXTURE_FAILS="$broken" CI_JOBS=$jobs
    [ $status -eq 1 ] || fail "$name failed, but .ci/run ended with $status: $out"
    has "ci: 5 passed, 1 failed" || fail "$name failed, and not every other job passed: $out"
  done
  # Its lines, from the line that names the job to the one that closes
  # them, and nothing of another's between.
  block=$(printf '%s\n' "$out" |
    sed -n "/^ci: failed: $name, after /,/^ci: failed: $name (above)\$/p")
  [ -n "$block" ] || { fail "$name failed without a line that names it: $out"; continue; }
  for want in "the broken test of $broken fails" "step 3 of 3, test preset \"$broken\"" \
    "workflow.sh: failed: workflow \"$broken\""; do
    printf '%s\n' "$block" | grep -qF -- "$want" ||
      fail "$name: the lines of its failing step have no \"$want\": $block"
  done
  printf '%s\n' "$block" | grep -q 'step [12] of 3' &&
    fail "$name: the lines of the steps that passed are shown too: $block"
  printf '%s\n' "$block" | sed '1d;$d' | grep -qv '^  | ' &&
    fail "$name: its lines are mixed with others: $out"
done

run FIXTURE_FAILS=test-clang
[ $status -eq 1 ] || fail "test-clang failed, but .ci/run ended with $status: $out"
has "ci: lint: ended with no verdict" ||
  fail "the lint, which waits for test-clang, is not named as never run: $out"
has "the lint ran" && fail "the lint ran after test-clang failed: $out"

[ $failed -eq 0 ] || exit 1
echo "passed: .ci/run runs its jobs side by side, and fails with each failing one's step and lines"

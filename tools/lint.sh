#!/bin/sh
# Usage: lint.sh BUILD_DIR
# Fails when clang-format would change a source or clang-tidy finds
# something, and shows what. BUILD_DIR holds the compile_commands.json of a
# configured build, such as build/test-clang.
set -u
[ $# -eq 1 ] || { echo "usage: lint.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 1
cd "$(dirname "$0")/.." || exit 1
tools/need.py clang-format clang-tidy || exit
# clang-tidy takes each source's flags from the build: one that does not
# compile some of them (the tests, the fuzzer) cannot lint them.
unbuilt=""
for file in $(git ls-files ':(glob)tests/*.cpp'); do
  grep -Fqs "\"$PWD/$file\"" "$build/compile_commands.json" ||
    unbuilt="$unbuilt $file"
done
[ -z "$unbuilt" ] || {
  echo "lint: $1 does not build all the tests and the fuzzer, whose flags clang-tidy needs (it leaves out${unbuilt}): give it one that does, such as build/test-clang" >&2
  exit 1
}
sources=$(git ls-files '*.cpp' '*.hpp')
# shellcheck disable=SC2086 # one word a file
clang-format --dry-run --Werror $sources || exit 1
# The headers checked are those of every folder of ours that holds one, so
# a new program's are too.
filter="/($(git ls-files '*.hpp' | sed 's|/[^/]*$||' | sort -u | paste -sd'|'))/"
# clang-tidy counts on standard error the warnings it leaves out, those of
# the system's headers: keep only what it finds. The DOS sources are built
# freestanding for 16-bit x86, as no native build describes them.
# shellcheck disable=SC2086
out=$(clang-tidy -p "$build" --quiet --header-filter="$filter" \
  $(git ls-files '*.cpp' ':!:*/dos/*') 2>&1 &&
  clang-tidy --quiet --header-filter="$filter" \
    $(git ls-files '*/dos/*.cpp') -- -std=c++20 -m16 \
    -ffreestanding -fno-exceptions -fno-rtti -Iplatform/dos 2>&1)
status=$?
printf '%s\n' "$out" | grep -v -e '^[0-9]* warnings\{0,1\} generated\.$' -e '^$'
[ $status -eq 0 ] || { echo "lint: clang-tidy found the above"; exit 1; }
echo "lint: clean"

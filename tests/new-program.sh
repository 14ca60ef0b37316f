#!/bin/sh
# Usage: new-program.sh SOURCE WORK
# Adds a program to a copy of SOURCE as the guide says, one row of
# cmake/programs.cmake, its folder and its manual page, and nothing else:
# a copy of self, named mirror, whose table starts with a line of its own.
# Before its text is checked in, configure takes it, the unit tests build
# and pass with it, and text.mirror fails with the words that say to check
# in what it wrote, while the tests that read the text are not there yet;
# once it is in texts/, they are, and its page gives the text's size. The copy is made in the folder
# WORK (tools/lib/work-folder.sh).
set -u
[ $# -eq 2 ] || { echo "usage: new-program.sh SOURCE WORK" >&2; exit 2; }
source=$1
"$source/tools/need.sh" ninja || exit
. "$source/tools/lib/work-folder.sh"
work_folder "$2" new-program.sh 120 || exit 1
work=$work_dir src=$work_dir/src build=$work_dir/build
fail() { echo "new-program: $*"; exit 1; }
sh "$source/tests/source-copy.sh" "$source" "$src" || exit 1

# The program: self's files renamed, a line at the start of its table.
mkdir "$src/mirror" || exit 1
for file in CMakeLists.txt self.cpp self.hpp; do
  sed 's/self/mirror/g' "$src/self/$file" >"$src/mirror/$(echo "$file" |
    sed 's/self/mirror/')" || exit 1
done
sed -i 's|^    "/#include <stdio.h>^",$|    "//* mirror *//^",\n&|' \
  "$src/mirror/mirror.hpp" || exit 1
grep -q '"//\* mirror \*//^",' "$src/mirror/mirror.hpp" ||
  fail "self.hpp no longer starts its table with #include <stdio.h>"
sed 's/self/mirror/g; s/SELF/MIRROR/g' "$src/man/self.6.in" \
  >"$src/man/mirror.6.in" || exit 1
row='  couplet_program(mirror    mirror.c    c        mirror)'
awk -v row="$row" '{ print } /^ *couplet_program\(couplet-c / { print row }' \
  "$src/cmake/programs.cmake" >"$src/cmake/programs.new" &&
  mv "$src/cmake/programs.new" "$src/cmake/programs.cmake" || exit 1
grep -qxF "$row" "$src/cmake/programs.cmake" ||
  fail "cmake/programs.cmake has no row of couplet-c to add one after"

# tests lists the tests of the build tree, one a line.
tests() { ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p'; }
cmake -S "$src" -B "$build" -G Ninja >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure failed with the new row"; }
cmake --build "$build" --target mirror unit >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; fail "the build failed"; }
"$build/tests/unit" >"$work/unit.log" 2>&1 ||
  { tail -n 30 "$work/unit.log"; fail "the unit tests failed"; }
grep -q '"mirror"' "$build/tools/page/programs.hpp" ||
  fail "tools/page/programs.hpp does not list mirror"
tests >"$work/tests" || exit 1
grep -qxF text.mirror "$work/tests" || fail "no test text.mirror"
# What reads the text waits for it: its faults, counts, page's facts, loops.
early=$(grep -E '^(output_faults|counts|man_facts|loop)\.mirror(\.|$)' "$work/tests")
[ -z "$early" ] ||
  fail "before its text is in, there are the tests" "$(echo "$early" | tr "\n" " ")"
ctest --test-dir "$build" -R '^text\.mirror$' --output-on-failure \
  >"$work/text.log" 2>&1 && fail "text.mirror passed with no text checked in"
tr -s ' \n' '  ' <"$work/text.log" |
  grep -qF "there is no $src/texts/mirror.c: if $build/tests/mirror.c, which $build/mirror/mirror wrote, is its text, check it in there" ||
  { cat "$work/text.log"; fail "text.mirror did not say to check its text in"; }

cp "$build/tests/mirror.c" "$src/texts/mirror.c" || exit 1
# Its web page too, which its manual page names.
cmake --build "$build" --target mirror pages >>"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; fail "the build failed once the text was in"; }
tests >"$work/tests" || exit 1
for test in text.mirror output_faults.mirror man_facts.mirror loop.mirror.gcc; do
  grep -qxF "$test" "$work/tests" || fail "no test $test once the text is in"
done
ctest --test-dir "$build" -R '^(text|man_facts)\.mirror$' \
  >"$work/text.log" 2>&1 ||
  { cat "$work/text.log"; fail "text.mirror or man_facts.mirror failed"; }
echo "passed: a program is its row, its folder and its page"

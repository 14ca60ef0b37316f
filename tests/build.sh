#!/bin/sh
# Usage: build.sh PRESET SOURCE WORK
# Builds the programs as the configure preset PRESET does, for another C
# library or CPU, into WORK, and runs their tests there. Skipped (77),
# naming the Debian package, when the build's compiler or what runs its
# programs is not installed.
preset=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
log=$work/build.log
if ! cmake -S "$source" --preset "$preset" -B "$work" >"$log" 2>&1; then
  # The toolchain names the package it misses.
  if grep -q "install the Debian package" "$log"; then
    echo "skipped: $(tr -s ' \n' '  ' <"$log" |
      sed -n 's/.*(message): \(.*install the Debian package [^ ]*\).*/\1/p')"
    exit 77
  fi
  cat "$log"
  exit 1
fi
cmake --build "$work" >>"$log" 2>&1 || { cat "$log"; exit 1; }
ctest --test-dir "$work" -V >"$work/ctest.log" 2>&1 ||
  { cat "$work/ctest.log"; exit 1; }
grep -o 'skipped: .*' "$work/ctest.log" | sort -u
grep -E '^ *[0-9]+/[0-9]+ Test' "$work/ctest.log"
grep -q ' Passed ' "$work/ctest.log" || exit 77

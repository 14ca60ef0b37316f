#!/bin/sh
# Usage: windows.sh SOURCE WORK
# Cross-builds the three programs for Windows and runs them under wine,
# where they must write exactly the bytes they write here.
source=$1 work=$2
command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1 || {
  echo "skipped: x86_64-w64-mingw32-g++ is not installed" \
    "(Debian package g++-mingw-w64-x86-64)"
  exit 77
}
{
  cmake -S "$source" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake" \
    -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON &&
    cmake --build "$work"
} >"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
failed=0
for pair in self:self.c couplet:couplet-c.c couplet-c:couplet.pas; do
  program=${pair%%:*} text=${pair#*:}
  "$source/scripts/wine.sh" "$work/$program/$program.exe" >"$work/$text"
  case $? in
    0) ;;
    77) exit 77 ;;
    *) echo "$program.exe failed under wine"; failed=1; continue ;;
  esac
  cmp "$work/$text" "$source/texts/$text" || failed=1
done
exit $failed

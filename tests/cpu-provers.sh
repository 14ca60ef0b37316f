#!/bin/sh
# Usage: cpu-provers.sh WORK
# The provers of the other CPUs, each made by tools/prover-rows.sh from a
# row of {arch} of the prover table and a row of cmake/cpus, in a copy of
# the tools, the provers and the CPU table in the folder WORK:
# - a row of {arch} of a table of the test's own is a row for each CPU of
#   the cases below but this machine's, in their order, its fields filled
#   in as dpkg-architecture names each, the same asked by name; none for
#   this machine's CPU; one of a name that the table has already is
#   refused, naming it, and so is a CPU that dpkg does not know;
# - provers/provers has gcc-ARCH for each row of the real cmake/cpus but
#   this machine's, and the build's loops take it;
# - gcc-loong64, of a CPU whose C library is not installed here, with a
#   stand-in of its gcc that does not compile without it, is "not
#   installed", naming the file and the packages; so it is without its gcc;
# - without dpkg-architecture, a row names dpkg-dev, and its check is
#   "not installed" naming it.
set -u
[ $# -eq 1 ] || { echo "usage: cpu-provers.sh WORK" >&2; exit 2; }
source=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
"$source/tools/need.sh" dpkg-architecture cmake || exit
. "$source/tools/lib/work-folder.sh"
work_folder "$1" cpu-provers.sh 120 || exit 1
work=$work_dir copy=$work_dir/copy
native=$(dpkg --print-architecture) || exit 1
failed=0
fail() { echo "cpu-provers: $*"; failed=1; }
unset CI PROVER_TABLE

# arch | qemu | compiler | links | GNU type | gcc's package
cases=$("$source/tools/table.sh" - 6 <<'EOF'
arm64   | qemu-aarch64     | g++-aarch64-linux-gnu     | -                 | aarch64-linux-gnu     | gcc-aarch64-linux-gnu
i386    | qemu-i386        | g++-i686-linux-gnu        | -                 | i686-linux-gnu        | gcc-i686-linux-gnu
armel   | qemu-arm         | g++-arm-linux-gnueabi     | -Wl,--no-relax -s | arm-linux-gnueabi     | gcc-arm-linux-gnueabi
loong64 | qemu-loongarch64 | g++-loongarch64-linux-gnu | -                 | loongarch64-linux-gnu | gcc-loongarch64-linux-gnu
EOF
) || exit 1
mkdir "$copy" "$copy/cmake" "$work/bin" || exit 1
cp -R "$source/tools" "$source/provers" "$copy/" || exit 1
{
  echo "# arch | qemu | compiler | links"
  echo "$native | qemu-native | g++ | -"
  printf '%s\n' "$cases" | awk -F'|' -v native="$native" \
    '$1 != native { print $1 "|" $2 "|" $3 "|" $4 }'
} >"$copy/cmake/cpus" || exit 1

# A table of the test's own: its row of {arch} shows each field filled.
cat >"$work/table" <<'EOF' || exit 1
plain  | c | gcc                 | - | gcc -o program text.c | ./program   | lf | gcc --version
t-{arch} | c | {gcc} lib-{arch} | - | {type}-cc {arch} {links} | {qemu} ./p  | lf | {type}-cc --version, {qemu} --version
EOF
expected="plain|c|gcc|-|gcc -o program text.c|./program|lf|gcc --version
$(printf '%s\n' "$cases" | awk -F'|' -v native="$native" '$1 != native {
  links = $4 == "-" ? "" : " " $4
  printf "t-%s|c|%s lib-%s|-|%s-cc %s%s|%s ./p|lf|%s-cc --version, %s --version\n",
    $1, $6, $1, $5, $1, links, $2, $5, $2 }')"
got=$("$copy/tools/prover-rows.sh" "$work/table" 2>&1) ||
  fail "prover-rows.sh failed: $got"
[ "$got" = "$expected" ] || fail "the rows:
$got
not:
$expected"
printf '%s\n' "$expected" | while IFS='|' read -r name _; do
  one=$("$copy/tools/prover-rows.sh" "$work/table" "$name" 2>&1)
  [ "$one" = "$(printf '%s\n' "$expected" | grep "^$name|")" ] ||
    fail "prover-rows.sh TABLE $name: $one"
done
none=$("$copy/tools/prover-rows.sh" "$work/table" "t-$native" 2>&1) &&
  fail "a row for this machine's CPU, $native: $none"
case $none in
  "no prover t-$native in $work/table, which has: plain t-"*) ;;
  *) fail "t-$native: not that there is none, naming those there are: $none" ;;
esac
# A row made for a CPU whose name the table has.
other=$(printf '%s\n' "$cases" | awk -F'|' -v native="$native" '$1 != native { print $1; exit }')
printf 't-%s | c | gcc | - | true | ./program | lf | -\n' "$other" >>"$work/table" || exit 1
twice=$("$copy/tools/prover-rows.sh" "$work/table" 2>&1) &&
  fail "a second row of t-$other was taken: $twice"
case $twice in
  "$work/table: a second prover t-$other, made for a CPU of cmake/cpus: "*) ;;
  *) fail "a second row of t-$other: $twice" ;;
esac

# A CPU that dpkg does not know stops the reading, naming it.
cp "$copy/cmake/cpus" "$work/cpus" &&
  echo "nosuch | qemu-nosuch | g++-nosuch | -" >>"$copy/cmake/cpus" || exit 1
unknown=$("$copy/tools/prover-rows.sh" "$work/table" 2>&1) &&
  fail "a row of a CPU that dpkg does not know was taken: $unknown"
case $unknown in
  "$copy/tools/../cmake/cpus: nosuch: a CPU that dpkg-architecture does not know:"*) ;;
  *) fail "a CPU that dpkg does not know: $unknown" ;;
esac
mv "$work/cpus" "$copy/cmake/cpus" || exit 1

# provers/provers has a gcc of each CPU of the real table but this
# machine's, and the loops take them.
loops=$(cmake -P "$source/cmake/loops.cmake" 2>&1) || fail "loops.cmake: $loops"
cpus=$("$source/tools/table.sh" "$source/cmake/cpus" 4) || exit 1
for arch in $(printf '%s\n' "$cpus" | cut -d'|' -f1); do
  row=$("$source/tools/prover-rows.sh" "$source/provers/provers" "gcc-$arch" 2>&1)
  status=$?
  if [ "$arch" = "$native" ]; then
    [ $status -ne 0 ] || fail "a gcc of this machine's CPU, $arch, run under qemu: $row"
    continue
  fi
  [ $status -eq 0 ] || { fail "no gcc-$arch: $row"; continue; }
  printf '%s\n' "$loops" | grep -qx "self|gcc-$arch|self.c|self.c" ||
    fail "the loops have no self.c of gcc-$arch"
done

# The check of gcc-loong64 in the copy, with the stand-ins of bin/ first
# on PATH: its report, and its status.
check() {
  (cd "$work" && PATH=$work/bin:$PATH "$@" sh "$copy/tools/close-loop.sh" \
    gcc-loong64 "$source/texts/self.c" "$source/texts/self.c" "$work/check") \
    >"$work/report" 2>&1
}
# expect WHAT STATUS FIRST LATER: the report of the check of WHAT.
expect() {
  [ "$got" -eq "$2" ] && [ "$(head -n 1 "$work/report")" = "$3" ] &&
    grep -qxF -- "$4" "$work/report" && return
  fail "$1: not status $2, \"$3\" and \"$4\", but $got:"
  cat "$work/report"
}
[ "$native" = loong64 ] || [ -e /usr/loongarch64-linux-gnu/include/stdio.h ] || {
  packages="gcc-loongarch64-linux-gnu libc6-dev-loong64-cross qemu-user"
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/qemu-loongarch64" &&
    chmod +x "$work/bin/qemu-loongarch64" || exit 1
  check
  got=$?
  expect "no gcc" 77 "not installed: gcc-loong64" \
    "skipped: loongarch64-linux-gnu-gcc is not installed (Debian packages $packages)"
  # As gcc is without its C library: it finds no stdio.h.
  printf '#!/bin/sh\necho "text.c:1:10: fatal error: stdio.h: No such file or directory" >&2\nexit 1\n' \
    >"$work/bin/loongarch64-linux-gnu-gcc" &&
    chmod +x "$work/bin/loongarch64-linux-gnu-gcc" || exit 1
  check
  got=$?
  expect "no C library" 77 "not installed: gcc-loong64" \
    "skipped: /usr/loongarch64-linux-gnu/include/stdio.h, of its C library, is not installed (Debian packages $packages)"
  # Without dpkg-architecture its GNU type is not known.
  check sh "$source/tests/close-loop/without.sh" dpkg-architecture env
  got=$?
  expect "no dpkg-architecture" 77 "not installed: gcc-loong64" \
    "skipped: dpkg-architecture is not installed (Debian packages $packages dpkg-dev)"
}
[ $failed -eq 0 ] || exit 1
echo "passed: a row of {arch} is a prover of each CPU but this machine's, as dpkg names it; one without its gcc, its C library or dpkg-architecture is not installed"

#!/bin/sh
# Usage: need-rows.sh WORK
# The rows of tools/tools of each shape, through tools/need.sh and as
# configure reads them (couplet_package of cmake/needs.cmake), in the
# folder WORK. For each case below, need.sh --package TOOL must print
# PACKAGE, and configure must name it too. Where TOOL is not there,
# need.sh TOOL must skip naming PACKAGE, and with CI=true fail naming it;
# where it is, pass and say nothing. Every command is missing here: need.sh
# runs with a PATH of only the tools it needs itself. PACKAGE - is a TOOL
# that no row has.
#
# Then tools/debian-packages.sh: base names exactly the packages of cmake, ninja,
# g++ and GoogleTest, and no kind names a package with a *; here, in a
# copy of the tools with tables of its own, names all but what only the
# other CPUs need (their compilers, the emulator's package, the provers
# run under an emulator), and what a prover of this machine needs too.
set -u
[ $# -eq 1 ] || { echo "usage: need-rows.sh WORK" >&2; exit 2; }
work=$1
here=$(cd "$(dirname "$0")" && pwd) || exit 1
source=$(dirname "$here")
tools=$source/tools
. "$tools/lib/work-folder.sh"
work_folder "$work" need-rows.sh 120 || exit 1
work=$work_dir
mkdir "$work/bin" || exit 1
for tool in awk dirname; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool" || exit 1
done
cat >"$work/package.cmake" <<'EOF' || exit 1
include("${source}/cmake/needs.cmake")
couplet_package("${tool}" package)
message("${package}")
EOF

# tool                                                       | package
cases=$("$tools/table.sh" - 2 <<'EOF'
# A command, a row of its own
ninja                                                        | ninja-build
mcopy                                                        | mtools
# An absolute path, a row of its own
/usr/bin/time                                                | time
/usr/lib/x86_64-linux-musl/musl-gcc.specs                    | musl-dev
# The version that the builds use, a row above its * row
clang-rt-14                                                  | libclang-rt-14-dev
# A * row whose package has a *
clang-rt-0                                                   | libclang-rt-0-dev
gcc-rt-13                                                    | libgcc-13-dev
# A * row with text after the *, the row of one version above it
/usr/include/x86_64-linux-gnu/c++/12/32/bits/c++config.h     | lib32stdc++-12-dev
/usr/include/x86_64-linux-gnu/c++/13/32/bits/c++config.h     | lib32stdc++-13-dev
/usr/include/x86_64-linux-gnu/c++/13/32/bits/other.h         | -
# A * row whose package has none
qemu-aarch64                                                 | qemu-user
/usr/share/fpcsrc/3.2.2/rtl                                  | fpc-source
# No row
no-such-tool                                                 | -
/no/such/file                                                | -
EOF
) || exit 1

failed=0
fail() { echo "need-rows: $*"; failed=1; }
# check WHAT STATUS OUTPUT WANT_STATUS WANT
check() {
  [ "$2" -eq "$4" ] && [ "$3" = "$5" ] && return
  fail "$1: status $2, \"$3\", not $4, \"$5\""
}
while IFS='|' read -r tool package; do
  got=$("$tools/need.sh" --package "$tool" 2>&1)
  status=$?
  if [ "$package" = - ]; then
    check "need.sh --package $tool" $status "$got" 1 \
      "error: $tools/tools has no row for $tool: add it with its Debian package"
  else
    check "need.sh --package $tool" $status "$got" 0 "$package"
  fi

  # CMake wraps its message: its words are compared, one space apart.
  got=$(cmake -D source="$source" -D tool="$tool" -P "$work/package.cmake" \
    </dev/null 2>&1)
  status=$?
  if [ "$package" = - ]; then
    case $status.$(printf '%s' "$got" | tr -s ' \n' '  ') in
      0.*) fail "configure, $tool: status 0, \"$got\", not that no row has it" ;;
      *"tools/tools has no row for $tool: add it"*) ;;
      *) fail "configure, $tool: \"$got\", not that no row has it" ;;
    esac
  else
    check "configure, $tool" $status "$got" 0 "$package"
  fi

  # Missing: the skip line, or with CI=true the failure, names the package.
  there=""
  case $tool in /*) [ ! -e "$tool" ] || there=yes ;; esac
  name=$package
  [ "$package" != - ] || name="unknown: add it to tools/tools"
  for ci in "" true; do
    got=$(CI=$ci PATH=$work/bin "$tools/need.sh" "$tool" 2>&1)
    status=$?
    if [ -n "$there" ]; then
      check "need.sh $tool" $status "$got" 0 ""
    elif [ -n "$ci" ]; then
      check "CI=true need.sh $tool" $status "$got" 1 \
        "$tool is not installed (Debian package $name); with CI=true every package must be installed"
    else
      check "need.sh $tool" $status "$got" 77 \
        "skipped: $tool is not installed (Debian package $name)"
    fi
  done
done <<EOF
$cases
EOF

got=$("$tools/debian-packages.sh" base) || fail "debian-packages.sh base failed"
[ "$got" = "cmake g++ libgtest-dev ninja-build" ] ||
  fail "debian-packages.sh base: \"$got\", not \"cmake g++ libgtest-dev ninja-build\""
for kind in "" provers tools base here; do
  # shellcheck disable=SC2086 # no word, or one
  got=$("$tools/debian-packages.sh" $kind)
  status=$?
  if [ $status -ne 0 ] || [ -z "$got" ]; then
    fail "debian-packages.sh $kind: status $status, and it named \"$got\""
  fi
  case $got in *\**) fail "debian-packages.sh $kind names a package with a *: $got" ;; esac
done

# The copy: this machine's CPU and two others, a prover of each of them,
# one run under an emulator of a CPU with no row, and this machine's own.
mkdir "$work/copy" "$work/copy/provers" "$work/copy/cmake" &&
  cp -R "$tools" "$work/copy/" || exit 1
native=$(dpkg --print-architecture 2>/dev/null)
others=$(for arch in arm64 i386 s390x; do [ "$arch" = "$native" ] || echo "$arch"; done |
  head -n 2)
cat >"$work/copy/tools/tools" <<'EOF' || exit 1
cmake             | cmake
ninja             | ninja-build
g++               | g++
GTest             | libgtest-dev
qemu-*            | qemu-user
dpkg-architecture | dpkg-dev
EOF
{
  echo "${native:-none} | qemu-native | g++ | -"
  for arch in $others; do echo "$arch | qemu-$arch | g++-cross-$arch | -"; done
} >"$work/copy/cmake/cpus" || exit 1
table=$work/copy/provers/provers
cat >"$table" <<'EOF' || exit 1
gcc        | c      | gcc                       | - | gcc text.c | ./program | lf | -
gcc-{arch} | c      | {gcc} libc-{arch}-cross qemu-user | - | cc text.c | {qemu} ./program | lf | -
fpc-ppc    | pascal | fp-compiler binutils-ppc qemu-user | - | fpc text.pas | qemu-ppc ./program | lf | -
fpc        | pascal | fp-compiler               | - | fpc text.pas | ./program | lf | -
EOF
mine="cmake dpkg-dev fp-compiler g++ gcc libgtest-dev ninja-build"
# here: the packages it must name, after the row added to the table.
for added in "" "qemu-run | c | qemu-user gcc | - | gcc text.c | ./program | lf | -"; do
  [ -z "$added" ] || { printf '%s\n' "$added" >>"$table" || exit 1; }
  want=$mine
  [ -z "$added" ] || want="$want qemu-user"
  # shellcheck disable=SC2086 # a word a package
  want=$(printf '%s\n' $want | sort | tr '\n' ' ' | sed 's/ $//')
  got=$("$work/copy/tools/debian-packages.sh" here 2>&1)
  [ "$got" = "$want" ] ||
    fail "debian-packages.sh here${added:+, with $added}: \"$got\", not \"$want\""
done
# And all of them names everything.
# shellcheck disable=SC2086
want=$(for arch in $others; do
  printf '%s\n' "g++-cross-$arch" "gcc-cross-$arch" "libc-$arch-cross"
done; printf '%s\n' $mine binutils-ppc qemu-user)
want=$(printf '%s\n' "$want" | sort | tr '\n' ' ' | sed 's/ $//')
got=$("$work/copy/tools/debian-packages.sh" 2>&1)
[ "$got" = "$want" ] || fail "debian-packages.sh: \"$got\", not \"$want\""

[ $failed -eq 0 ] || exit 1
echo "need-rows: each shape of row gives its package, as configure gives it; debian-packages.sh as its tables have it"

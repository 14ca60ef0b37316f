#!/bin/sh
# Usage: cpu-names.sh CPUS WORK
# A row of the CPU table CPUS names its CPU as Debian does, and the cross
# toolchain beside CPUS (toolchains/cross.cmake) asks dpkg for the rest:
# the compiler it looks for is GNU_TYPE-g++, its libraries are found in
# /usr/GNU_TYPE, and the CPU it tells CMake is the GNU CPU. That must hold
# for each row of CPUS but the build machine's, as dpkg-architecture names
# them, and for the cases below, as written, each a row of a copy of the
# toolchain's folders in the folder WORK. There the toolchain also stops,
# with one message, on COUPLET_CPU unset, this machine's, not a row, or a
# row that dpkg does not know. The compilers are stubs in WORK, so no
# cross compiler need be installed.
set -u
[ $# -eq 2 ] || { echo "usage: cpu-names.sh CPUS WORK" >&2; exit 2; }
cpus=$1
source=$(cd "$(dirname -- "$0")/.." && pwd) || exit 1
tools=$source/tools
"$tools/need.sh" dpkg-architecture || exit
"$tools/need.sh" cmake || exit
. "$tools/lib/work-folder.sh"
work_folder "$2" cpu-names.sh 120 || exit 1
work=$work_dir
native=$(dpkg --print-architecture) || exit 1
failed=0
fail() { echo "cpu-names: $*"; failed=1; }

# arch | qemu | compiler | GNU type | GNU CPU
cases=$("$tools/table.sh" - 5 <<'EOF'
arm64  | qemu-aarch64 | g++-aarch64-linux-gnu | aarch64-linux-gnu | aarch64
i386   | qemu-i386    | g++-i686-linux-gnu    | i686-linux-gnu    | i686
armel  | qemu-arm     | g++-arm-linux-gnueabi | arm-linux-gnueabi | arm
EOF
) || exit 1

# A copy of the folders the toolchain reads, whose table holds the cases
# but this machine's CPU, and a row that dpkg does not know.
mkdir "$work/copy" "$work/bin" || exit 1
cp -R "$source/cmake" "$source/tools" "$work/copy/" || exit 1
{
  echo "# arch | qemu | compiler | links"
  printf '%s\n' "$cases" | awk -F'|' -v native="$native" \
    '$1 != native { print $1 "|" $2 "|" $3 "|-" }'
  echo "nosuch | qemu-nosuch | g++-nosuch | -"
} >"$work/copy/cmake/cpus" || exit 1
PATH=$work/bin:$PATH
cat >"$work/probe.cmake" <<'EOF' || exit 1
include(${TOOLCHAIN})
message(NOTICE "${CMAKE_CXX_COMPILER} ${CMAKE_FIND_ROOT_PATH} ${CMAKE_SYSTEM_PROCESSOR} ${COUPLET_EMULATOR}")
EOF

# toolchain CPUS ARCH: what the toolchain beside the table CPUS prints
# given COUPLET_CPU=ARCH, and its status.
toolchain() {
  cmake -DCOUPLET_CPU="$2" \
    -DTOOLCHAIN="$(dirname -- "$1")/toolchains/cross.cmake" \
    -P "$work/probe.cmake" 2>&1
}
# probe CPUS ARCH QEMU TYPE CPU: the toolchain finds the stub TYPE-g++,
# and sets what the names of ARCH give.
probe() {
  printf '#!/bin/sh\nexit 1\n' >"$work/bin/$4-g++" &&
    chmod +x "$work/bin/$4-g++" || exit 1
  got=$(toolchain "$1" "$2")
  expected="$work/bin/$4-g++ /usr/$4 $5 $3"
  [ "$got" = "$expected" ] ||
    fail "$1: COUPLET_CPU=$2: expected \"$expected\", got: $got"
}

rows=$("$tools/table.sh" "$cpus" 4) || exit 1
cross=""
while IFS='|' read -r arch qemu _; do
  [ "$(dpkg-architecture -a "$arch" -qDEB_HOST_ARCH 2>/dev/null)" = "$arch" ] ||
    { fail "$cpus: dpkg does not know the CPU $arch"; continue; }
  [ "$arch" != "$native" ] || continue
  cross="${cross:+$cross, }$arch"
  probe "$cpus" "$arch" "$qemu" \
    "$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)" \
    "$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)"
done <<ROWS
$rows
ROWS

copied=""
while IFS='|' read -r arch qemu _ type cpu; do
  [ "$arch" != "$native" ] || continue
  copied="${copied:+$copied, }$arch"
  probe "$work/copy/cmake/cpus" "$arch" "$qemu" "$type" "$cpu"
done <<CASES
$cases
CASES

# COUPLET_CPU (- for none) | what the stop says, its lines joined
taken="one of $copied, nosuch, the CPUs of"
stops=$("$tools/table.sh" - 2 <<STOPS
-       | which is unset or empty: set it to $taken
$native | this machine's own CPU, which the test, package and musl presets build for: a cross build takes $taken
nowhere | "nowhere", a CPU with no row: a cross build takes $taken
nosuch  | has a CPU "nosuch" that dpkg does not know: an arch is a CPU as Debian names it, one that dpkg-architecture -L lists
STOPS
) || exit 1
while IFS='|' read -r cpu says; do
  [ "$cpu" != - ] || cpu=""
  out=$(toolchain "$work/copy/cmake/cpus" "$cpu")
  status=$?
  case "$(printf '%s' "$out" | tr -s ' \n' '  ') status $status" in
    *"$says"*" status 1") ;;
    *) fail "COUPLET_CPU=$cpu: not a stop that says \"$says\": $out" ;;
  esac
done <<STOPS
$stops
STOPS
[ $failed -eq 0 ] && echo "cpu-names: the cross build takes $cross of $cpus and $copied of the cases, each by dpkg's GNU names, and stops on any other CPU"
exit $failed

#!/bin/bash
# Measures the three programs against the floor (a C program that makes one
# write of the same size) and against the peer (the other implementation of
# the same job). Prints a Markdown table; needs valgrind, strace, hyperfine,
# GNU time, gcc and fpc.
#   bench/run.sh [RUNS]    RUNS: hyperfine runs per command (default 3000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/bench
runs=${1:-3000}

for tool in valgrind strace hyperfine /usr/bin/time gcc fpc cmake ninja; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done

mkdir -p "$work"
for link in dynamic static; do
  static=OFF && [ $link = static ] && static=ON
  cmake -S "$root" -B "$work/$link" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DCOUPLET_STATIC=$static >/dev/null
  cmake --build "$work/$link" >/dev/null
done

# The texts, and from them the peers: couplet's job is done by the Pascal
# text of couplet-c, couplet-c's by the C text of couplet.
ours() { echo "$work/$1/$2/$2"; }
"$(ours dynamic self)" >"$work/self.c"
"$(ours dynamic couplet)" >"$work/couplet-c.c"
"$(ours dynamic couplet-c)" >"$work/couplet.pas"
gcc -O2 -w -o "$work/peer-self" "$work/self.c"
gcc -O2 -w -o "$work/peer-couplet-c" "$work/couplet-c.c"
(cd "$work" && fpc -Mtp -O2 -v0 -opeer-couplet couplet.pas >/dev/null)

# The peers declare void main and leave a stray exit status: every
# measurement below ignores it.

# The floor: start, one write of the same number of bytes, exit.
floor() {  # SIZE LINK
  local out=$work/floor-$1-$2
  if [ ! -x "$out" ]; then
    printf '#include <unistd.h>\nstatic const char text[%s] = {0};\nint main(void) { return write(1, text, sizeof text) != sizeof text; }\n' "$1" >"$out.c"
    gcc -O2 $([ "$2" = static ] && echo -static) -o "$out" "$out.c"
  fi
  echo "$out"
}

# Below the floor: no C runtime at all, just the write and exit system
# calls (x86-64). It shows what the C library's start-up costs.
bare() {  # SIZE
  local out=$work/bare-$1
  if [ ! -x "$out" ]; then
    cat >"$out.c" <<C
static const char text[$1] = {0};
void _start(void) {
  long r;
  __asm__ volatile("syscall" : "=a"(r) : "a"(1), "D"(1), "S"(text), "d"(sizeof text) : "rcx", "r11", "memory");
  __asm__ volatile("syscall" : : "a"(231), "D"(0) : "rcx", "r11", "memory");
  __builtin_unreachable();
}
C
    gcc -O2 -static -nostdlib -o "$out" "$out.c"
  fi
  echo "$out"
}

instructions() {
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : //p'
}
writes() {
  strace -qq -e trace=write -o "$work/strace.log" "$1" >/dev/null || true
  grep -c '^write(' "$work/strace.log"
}
allocations() {
  { valgrind "$1" 2>&1 >/dev/null || true; } | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'
}
peak_kb() {
  /usr/bin/time -o "$work/time.log" -f %M "$1" >/dev/null || true
  tail -n 1 "$work/time.log"
}
# Mean wall time of $1 over that of $2, run side by side; measured in both
# orders and the two ratios' geometric mean taken, so drift cancels.
mean_ratio() {
  hyperfine -N -i --warmup 200 --runs "$runs" --export-csv "$work/times.csv" "$1" "$2" >/dev/null 2>&1
  awk -F, 'NR == 2 { a = $2 } NR == 3 { b = $2 } END { print a / b }' "$work/times.csv"
}
time_ratio() {
  local there back
  there=$(mean_ratio "$1" "$2")
  back=$(mean_ratio "$2" "$1")
  awk -v a="$there" -v b="$back" 'BEGIN { printf "%.2f", sqrt(a / b) }'
}
row() {  # NAME BINARY FLOOR_INSTRUCTIONS PEER
  local n; n=$(instructions "$2")
  local vs_peer="-"
  [ -n "$4" ] && vs_peer=$(time_ratio "$2" "$4")
  printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$n" \
    "$(awk -v a="$n" -v b="$3" 'BEGIN { printf "%.3f", a / b }')" \
    "$(writes "$2")" "$(allocations "$2")" "$(peak_kb "$2")" "$vs_peer"
}

echo "| program | instructions | vs floor | write calls | heap allocations | peak RSS (kB) | wall time vs peer |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for program in self couplet couplet-c; do
  size=$("$(ours dynamic $program)" | wc -c)
  peer=$work/peer-$program
  for link in dynamic static; do
    f=$(floor "$size" $link)
    fi=$(instructions "$f")
    row "\`$program\` ($link)" "$(ours $link $program)" "$fi" "$peer"
    row "floor, $size bytes ($link)" "$f" "$fi" "$peer"
  done
  [ "$(uname -m)" = x86_64 ] &&
    row "bare, no C runtime, $size bytes" "$(bare "$size")" "$fi" "$peer"
  row "peer of \`$program\`" "$peer" "$(instructions "$(floor "$size" dynamic)")" ""
done

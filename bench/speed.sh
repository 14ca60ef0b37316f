#!/bin/bash
# Measures the programs of cmake/programs.cmake, in each of their builds,
# against the floor (a C program that makes one write of the same size,
# linked the same way), the bare floor (the same write with no C runtime
# at all) and the peer (the other implementation of the same job). Prints
# a Markdown table; one of the default build against every peer (the C
# texts by gcc -O2, dynamic and static, and by musl-gcc; the Pascal text by
# fpc); and one of the sizes of the DOS programs; needs
# valgrind, strace, GNU time, gcc, musl-gcc, g++, fpc, and for DOS clang++
# with the 32-bit headers, and for the DOS peers the runners of the dos
# and fpc-dos provers (provers/provers).
#   [SEED=N] bench/speed.sh [ROUNDS]
# ROUNDS: interleaved timing rounds, 1 to 1000000 (default 2000); SEED:
# the seed of their orders, 0 to 4294967295 (default 1), which it prints,
# so that a run can be repeated.
set -euo pipefail
[ $# -le 1 ] || { echo "usage: bench/speed.sh [ROUNDS]" >&2; exit 2; }
root=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
work=$root/build/bench
# whole VALUE MIN MAX: VALUE is a whole number from MIN to MAX, in digits
# alone and with no leading 0, short enough for the shell's arithmetic.
whole() {
  case $1 in '' | *[!0123456789]* | 0?*) return 1 ;; esac
  [ ${#1} -le ${#3} ] && [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]
}
# As many rounds as bench/interleave takes (its max_rounds), checked before
# anything is built.
rounds=${1-2000} max_rounds=1000000
whole "$rounds" 1 $max_rounds || {
  echo "usage: bench/speed.sh [ROUNDS], ROUNDS a whole number from 1 to $max_rounds" >&2
  exit 2
}
seed=${SEED-1} max_seed=4294967295
whole "$seed" 0 $max_seed || {
  echo "bench/speed.sh: SEED must be a whole number from 0 to $max_seed" >&2
  exit 2
}

"$root/tools/need.py" valgrind strace /usr/bin/time gcc musl-gcc g++ fpc \
  cmake ninja clang++ bcc nasm >&2 || exit 1

mkdir -p "$work/bin"
# The builds are the presets' own: demo is the default Release build,
# which calls no C library (platform/linux); the same on the C library
# (platform/posix) is the dynamic one, and with COUPLET_STATIC the static
# one; musl is musl's. --fresh, as a build tree keeps its platform.
build() {  # NAME PRESET CMAKE_ARGS...
  local name=$1 preset=$2; shift 2
  cmake -S "$root" --preset "$preset" -B "$work/$name" --fresh "$@" >/dev/null
  cmake --build "$work/$name" >/dev/null
}
build linux demo
build dynamic demo -DCOUPLET_PLATFORM=posix
build static demo -DCOUPLET_PLATFORM=posix -DCOUPLET_STATIC=ON
build musl musl -DBUILD_TESTING=OFF -DCOUPLET_PACKAGES=
build dos dos -DBUILD_TESTING=OFF -DCOUPLET_PACKAGES=
g++ -std=c++20 -O2 -o "$work/interleave" "$root/bench/interleave.cpp"

# The programs, their texts, the language of each text, the program whose
# text it writes and the program's file on DOS, from the one list.
programs=() texts=() languages=() partners=() dos_files=()
rows=$(cmake -P "$root/cmake/programs.cmake")
while read -r program text language partner _ dos_file; do
  programs+=("$program") texts+=("$text") languages+=("$language")
  partners+=("$partner") dos_files+=("$dos_file")
done <<<"$rows"

# Every binary that is timed is copied into bin/ first: one straight from
# the linker runs measurably slower here than the same bytes copied.
for link in linux dynamic static musl; do
  for program in "${programs[@]}"; do
    cp "$work/$link/$program/$program" "$work/bin/$program-$link"
  done
done

# The peer of a program is the other implementation of its job: the
# written text whose output is its text, compiled; that is the text of
# the program whose partner it is (its own, where it is its own partner).
# The C texts by gcc -O2, the Pascal texts by fpc -Mtp -O2, statically
# linked as Free Pascal links. They declare void main and leave a stray
# exit status, which nothing below looks at. A C text's other peers are
# the same text by gcc -O2 -static and by musl-gcc -O2 -static.
declare -A peer_link peer_by other_peers
for i in "${!programs[@]}"; do
  writer=${programs[$i]} text=${texts[$i]} program=${partners[$i]}
  "$work/bin/$writer-linux" >"$work/$text"
  case ${languages[$i]} in
    c) gcc -O2 -w -o "$work/peer-$program.out" "$work/$text"
       peer_link[$program]=dynamic peer_by[$program]="gcc -O2"
       gcc -O2 -w -static -o "$work/peer-$program-static.out" "$work/$text"
       musl-gcc -O2 -w -static -o "$work/peer-$program-musl.out" "$work/$text"
       cp "$work/peer-$program-static.out" "$work/bin/peer-$program-static"
       cp "$work/peer-$program-musl.out" "$work/bin/peer-$program-musl"
       other_peers[$program]="static musl" ;;
    pascal) (cd "$work" && fpc -Mtp -O2 -v0 -o"peer-$program.out" "$text" >/dev/null)
       peer_link[$program]=static peer_by[$program]="fpc -Mtp -O2" ;;
    *) echo "bench/speed.sh: no compiler for the ${languages[$i]} text $text" >&2
       exit 1 ;;
  esac
  cp "$work/peer-$program.out" "$work/bin/peer-$program"
done

# The floors: start, one write of SIZE bytes, exit; linked as LINK is.
floor() {  # SIZE LINK
  local out=$work/bin/floor-$1-$2
  if [ ! -x "$out" ]; then
    printf '#include <unistd.h>\nstatic const char text[%s] = {0};\nint main(void) { return write(1, text, sizeof text) != sizeof text; }\n' "$1" >"$work/floor.c"
    case $2 in
      dynamic) gcc -O2 -o "$out.out" "$work/floor.c" ;;
      static) gcc -O2 -static -o "$out.out" "$work/floor.c" ;;
      musl) musl-gcc -O2 -static -o "$out.out" "$work/floor.c" ;;
    esac
    cp "$out.out" "$out"
  fi
  echo "$out"
}

# Below the floors: no C runtime at all, just the write and exit system
# calls (x86-64). What the machine itself costs to start a process.
bare() {  # SIZE
  local out=$work/bin/bare-$1
  if [ ! -x "$out" ]; then
    cat >"$work/bare.c" <<C
static const char text[$1] = {0};
void _start(void) {
  long r;
  __asm__ volatile("syscall" : "=a"(r) : "a"(1), "D"(1), "S"(text), "d"(sizeof text) : "rcx", "r11", "memory");
  __asm__ volatile("syscall" : : "a"(231), "D"(0) : "rcx", "r11", "memory");
  __builtin_unreachable();
}
C
    gcc -O2 -static -nostdlib -o "$out.out" "$work/bare.c"
    cp "$out.out" "$out"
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
# valgrind sees malloc only through the dynamic C library: in a static
# program it would count nothing, so those rows say "-".
allocations() {  # BINARY LINK
  [ "$2" = dynamic ] || { echo "-"; return; }
  { valgrind "$1" 2>&1 >/dev/null || true; } | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'
}
peak_kb() {
  /usr/bin/time -o "$work/time.log" -f %M "$1" >/dev/null || true
  tail -n 1 "$work/time.log"
}

echo "$rounds timing rounds, each in an order of its own, shuffled from SEED=$seed (the same SEED repeats the orders)."
echo
echo "| program | instructions | vs floor | write calls | heap allocations | peak RSS (kB) | wall time (µs) | vs peer | vs bare |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
for program in "${programs[@]}"; do
  size=$("$work/bin/$program-linux" | wc -c)
  peer=$work/bin/peer-$program
  # The default build's floor is bare: it too has no C runtime.
  names=("\`$program\` (linux)") binaries=("$work/bin/$program-linux")
  links=(static) floors=("$(bare "$size")")
  for link in dynamic static musl; do
    f=$(floor "$size" $link)
    names+=("\`$program\` ($link)" "floor, $size bytes ($link)")
    binaries+=("$work/bin/$program-$link" "$f")
    links+=("$link" "$link")
    floors+=("$f" "$f")
  done
  names+=("bare, no C runtime, $size bytes")
  binaries+=("$(bare "$size")")
  links+=(static)
  floors+=("")

  # One interleaved run of the peer, every row, and bare last.
  "$work/interleave" "$rounds" "$seed" "$peer" "${binaries[@]}" >"$work/times.txt"
  # A row is the program's path, which may hold spaces, then its times.
  time_of() {
    awk -v b="$1" 'index($0, b " ") == 1 { print substr($0, length(b) + 2) }' \
      "$work/times.txt"
  }
  for i in "${!binaries[@]}"; do
    b=${binaries[$i]}
    n=$(instructions "$b")
    vs_floor="-"
    if [ -n "${floors[$i]}" ]; then
      vs_floor=$(awk -v a="$n" -v b="$(instructions "${floors[$i]}")" 'BEGIN { printf "%.3f", a / b }')
    fi
    read -r us peer_m peer_lo peer_hi bare_m bare_lo bare_hi <<<"$(time_of "$b")"
    printf '| %s | %s | %s | %s | %s | %s | %s | %s (%s–%s) | %s (%s–%s) |\n' \
      "${names[$i]}" "$n" "$vs_floor" "$(writes "$b")" \
      "$(allocations "$b" "${links[$i]}")" "$(peak_kb "$b")" "$us" \
      "$peer_m" "$peer_lo" "$peer_hi" "$bare_m" "$bare_lo" "$bare_hi"
  done
  read -r us _ _ _ bare_m bare_lo bare_hi <<<"$(time_of "$peer")"
  # shellcheck disable=SC2016 # the backquotes are Markdown's
  printf '| peer of `%s` (%s) | %s | - | %s | %s | %s | %s | - | %s (%s–%s) |\n' \
    "$program" "${peer_link[$program]}" "$(instructions "$peer")" "$(writes "$peer")" \
    "$(allocations "$peer" "${peer_link[$program]}")" "$(peak_kb "$peer")" "$us" \
    "$bare_m" "$bare_lo" "$bare_hi"
done

# The default build against every peer: one interleaved run for each, the
# peer first, the program, bare last.
echo
echo "| program | its peer, by | vs peer | vs bare | peer vs bare |"
echo "|---|---|---:|---:|---:|"
for program in "${programs[@]}"; do
  size=$("$work/bin/$program-linux" | wc -c)
  peers=("$work/bin/peer-$program") peers_by=("${peer_by[$program]}")
  for kind in ${other_peers[$program]:-}; do
    peers+=("$work/bin/peer-$program-$kind")
    case $kind in
      static) peers_by+=("gcc -O2 -static") ;;
      musl) peers_by+=("musl-gcc -O2 -static") ;;
    esac
  done
  for i in "${!peers[@]}"; do
    "$work/interleave" "$rounds" "$seed" "${peers[$i]}" \
      "$work/bin/$program-linux" "$(bare "$size")" >"$work/times.txt"
    read -r _ peer_m peer_lo peer_hi bare_m bare_lo bare_hi <<<"$(time_of "$work/bin/$program-linux")"
    read -r _ _ _ _ p_bare_m p_bare_lo p_bare_hi <<<"$(time_of "${peers[$i]}")"
    # shellcheck disable=SC2016 # the backquotes are Markdown's
    printf '| `%s` (linux) | %s | %s (%s–%s) | %s (%s–%s) | %s (%s–%s) |\n' \
      "$program" "${peers_by[$i]}" "$peer_m" "$peer_lo" "$peer_hi" \
      "$bare_m" "$bare_lo" "$bare_hi" "$p_bare_m" "$p_bare_lo" "$p_bare_hi"
  done
done

# The DOS programs: the text, and the code that writes it; beside each its
# peer on DOS, compiled by the runner of the DOS prover of its language:
# bcc for a C text, Free Pascal's i8086 compiler for the Pascal one.
declare -A dos_peer dos_peer_by
for i in "${!programs[@]}"; do
  text=${texts[$i]} program=${partners[$i]}
  mkdir -p "$work/dos-peer/$program"
  case ${languages[$i]} in
    c) runner=bcc-dos.sh out=PEER.COM by=bcc ;;
    pascal) runner=fpc-dos.sh out=PEER.EXE by="Free Pascal" ;;
    *) echo "bench/speed.sh: no DOS compiler for the ${languages[$i]} text $text" >&2
       exit 1 ;;
  esac
  (cd "$work/dos-peer/$program" && PROVER_CACHE=$work/cache \
    "$root/provers/$runner" "$work/$text" "$out" >/dev/null)
  dos_peer[$program]=$work/dos-peer/$program/$out
  dos_peer_by[$program]="$by, of \`$text\`"
done
echo
echo "| DOS program | bytes | its text | more than the text | its peer on DOS | bytes |"
echo "|---|---:|---:|---:|---|---:|"
for i in "${!programs[@]}"; do
  program=${programs[$i]}
  com=$work/dos/$program/${dos_files[$i]}
  bytes=$(wc -c <"$com") text=$(wc -c <"$root/texts/${texts[$i]}")
  # shellcheck disable=SC2016 # the backquotes are Markdown's
  printf '| `%s` | %s | %s | %s | %s | %s |\n' "$(basename "$com")" "$bytes" \
    "$text" $((bytes - text)) "${dos_peer_by[$program]}" \
    "$(wc -c <"${dos_peer[$program]}")"
done

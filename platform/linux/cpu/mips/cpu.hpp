// MIPS, o32 (mips, mipsel) and n64 (mips64el): syscall, the number in v0
// and the arguments in a0, a1 and a2. The result comes back in v0, with
// a3 set where it is an error, whose number v0 then holds. The kernel
// may overwrite at, v1, the temporaries and hi and lo.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long v0 asm("$2") = number;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a2 asm("$6") = c;
  register long a3 asm("$7");
  asm volatile("syscall"
               : "+r"(v0), "=r"(a3)
               : "r"(a0), "r"(a1), "r"(a2)
               : "$1", "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14",
                 "$15", "$24", "$25", "hi", "lo", "memory");
  return a3 != 0 ? -v0 : v0;
}

}  // namespace platform::cpu

// Code built to be position-independent finds its data from t9, which
// holds its own address when it is called: the entry loads t9 from a word
// beside it, which bal points ra at, and calls through it.
#if _MIPS_SIM == _ABIO32
#define PLATFORM_CPU_ADDRESS ".word"
#define PLATFORM_CPU_LOAD "lw"
#else
#define PLATFORM_CPU_ADDRESS ".dword"
#define PLATFORM_CPU_LOAD "ld"
#endif
#define PLATFORM_CPU_ENTRY  \
  ".align 3\n"              \
  "_start:\n"               \
  "  .set push\n"           \
  "  .set noreorder\n"      \
  "  bal 1f\n"              \
  "  move $fp, $0\n"        \
  "  " PLATFORM_CPU_ADDRESS \
  " start_program\n"        \
  "1:\n"                    \
  "  " PLATFORM_CPU_LOAD    \
  " $25, 0($31)\n"          \
  "  jalr $25\n"            \
  "  move $31, $0\n"        \
  "  .set pop\n"

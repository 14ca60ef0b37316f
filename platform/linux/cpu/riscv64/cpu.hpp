// 64-bit RISC-V: ecall, the number in a7 and the arguments in a0, a1 and
// a2; the result comes back in a0, an error as minus its number.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long a7 asm("a7") = number;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  register long a2 asm("a2") = c;
  asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1), "r"(a2) : "memory");
  return a0;
}

}  // namespace platform::cpu

// The linker may reach data relative to gp, which the entry points at
// __global_pointer$ first, itself not so relaxed. sp is at argc, aligned
// to 16 bytes.
#define PLATFORM_CPU_ENTRY        \
  "_start:\n"                     \
  "  .option push\n"              \
  "  .option norelax\n"           \
  "  lla gp, __global_pointer$\n" \
  "  .option pop\n"               \
  "  li s0, 0\n"                  \
  "  li ra, 0\n"                  \
  "  call start_program\n"

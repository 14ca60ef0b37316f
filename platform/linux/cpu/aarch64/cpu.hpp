// 64-bit ARM: svc 0, the number in x8 and the arguments in x0, x1 and
// x2; the result comes back in x0, an error as minus its number.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long x8 asm("x8") = number;
  register long x0 asm("x0") = a;
  register long x1 asm("x1") = b;
  register long x2 asm("x2") = c;
  asm volatile("svc 0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2) : "memory");
  return x0;
}

}  // namespace platform::cpu

// The kernel leaves sp at argc, aligned to 16 bytes. The outermost frame
// has a frame pointer and a return address of 0.
#define PLATFORM_CPU_ENTRY \
  "_start:\n"              \
  "  mov x29, #0\n"        \
  "  mov x30, #0\n"        \
  "  bl start_program\n"

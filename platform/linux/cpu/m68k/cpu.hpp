// m68k: trap #0, the number in d0 and the arguments in d1, d2 and d3; the
// result comes back in d0, an error as minus its number.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long d0 asm("d0") = number;
  register long d1 asm("d1") = a;
  register long d2 asm("d2") = b;
  register long d3 asm("d3") = c;
  asm volatile("trap #0" : "+r"(d0) : "r"(d1), "r"(d2), "r"(d3) : "memory");
  return d0;
}

}  // namespace platform::cpu

// The outermost frame has a frame pointer of 0.
#define PLATFORM_CPU_ENTRY \
  "_start:\n"              \
  "  suba.l %fp, %fp\n"    \
  "  jsr start_program\n"

// 64-bit IBM Z: svc 0, the number in r1 and the arguments in r2, r3 and
// r4; the result comes back in r2, an error as minus its number.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long r1 asm("r1") = number;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  register long r4 asm("r4") = c;
  asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3), "r"(r4) : "memory");
  return r2;
}

}  // namespace platform::cpu

// A call wants 160 bytes of stack below r15 for the callee's registers,
// the first 8 of them the back chain, 0 for the outermost frame.
#define PLATFORM_CPU_ENTRY    \
  "_start:\n"                 \
  "  aghi %r15, -160\n"       \
  "  xc 0(8,%r15), 0(%r15)\n" \
  "  brasl %r14, start_program\n"

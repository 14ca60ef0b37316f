// 64-bit SPARC: ta 0x6d, the number in g1 and the arguments in o0, o1
// and o2. The result comes back in o0, with the carry of xcc set where it
// is an error, whose number o0 then holds.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long g1 asm("g1") = number;
  register long o0 asm("o0") = a;
  register long o1 asm("o1") = b;
  register long o2 asm("o2") = c;
  long failed = 0;
  asm volatile(
      "ta 0x6d\n\t"
      "movcs %%xcc, 1, %1"
      : "+r"(o0), "+r"(failed), "+r"(o1)
      : "r"(g1), "r"(o2)
      : "cc", "memory");
  return failed != 0 ? -o0 : o0;
}

}  // namespace platform::cpu

// The kernel leaves room above sp (biased by 2047) for the register
// window that the called function saves. The outermost frame has a frame
// pointer of 0.
#define PLATFORM_CPU_ENTRY \
  "_start:\n"              \
  "  mov %g0, %fp\n"       \
  "  call start_program\n" \
  "  nop\n"

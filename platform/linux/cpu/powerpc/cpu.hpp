// Power (powerpc, ppc64, ppc64el): sc, the number in r0 and the arguments
// in r3, r4 and r5. The result comes back in r3, with the summary
// overflow bit of cr0 set where it is an error, whose number r3 then
// holds. The kernel may overwrite r0 and r4 to r12, cr0, ctr and xer.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long r0 asm("r0") = number;
  register long r3 asm("r3") = a;
  register long r4 asm("r4") = b;
  register long r5 asm("r5") = c;
  unsigned long cr;
  asm volatile(
      "sc\n\t"
      "mfcr %0"
      : "=r"(cr), "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5)
      :
      : "r6", "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "xer",
        "memory");
  constexpr unsigned long summary_overflow = 1ul << 28;  // cr0's SO
  return (cr & summary_overflow) != 0 ? -r3 : r3;
}

}  // namespace platform::cpu

// The entry makes the outermost frame, 16-byte aligned, with a back chain
// of 0. 64-bit code finds its data from r2, the TOC pointer: the ELFv2
// entry computes it from its own address; on ELFv1 (ppc64) _start is a
// function descriptor, from which the kernel loads it.
#if !defined(__powerpc64__)
#define PLATFORM_CPU_ENTRY \
  "_start:\n"              \
  "  clrrwi 1, 1, 4\n"     \
  "  li 0, 0\n"            \
  "  stwu 0, -16(1)\n"     \
  "  bl start_program\n"
#elif _CALL_ELF == 2
#define PLATFORM_CPU_ENTRY       \
  "_start:\n"                    \
  "  bcl 20, 31, 1f\n"           \
  "1:\n"                         \
  "  mflr 12\n"                  \
  "  addis 2, 12, .TOC.-1b@ha\n" \
  "  addi 2, 2, .TOC.-1b@l\n"    \
  "  clrrdi 1, 1, 4\n"           \
  "  li 0, 0\n"                  \
  "  stdu 0, -64(1)\n"           \
  "  bl start_program\n"         \
  "  nop\n"
#else
#define PLATFORM_CPU_ENTRY              \
  ".pushsection .opd, \"aw\"\n"         \
  ".align 3\n"                          \
  "_start:\n"                           \
  "  .quad ._start, .TOC.@tocbase, 0\n" \
  ".popsection\n"                       \
  "._start:\n"                          \
  "  clrrdi 1, 1, 4\n"                  \
  "  li 0, 0\n"                         \
  "  stdu 0, -128(1)\n"                 \
  "  bl start_program\n"                \
  "  nop\n"
#endif

// PA-RISC: a branch to the gateway, ble 0x100(%sr2, %r0), the number in
// r20 and the arguments in r26, r25 and r24; the result comes back in
// r28, an error as minus its number. The kernel returns through r31 and
// may overwrite r1, r2, r20 to r23 and r29.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long r20 asm("r20") = number;
  register long r26 asm("r26") = a;
  register long r25 asm("r25") = b;
  register long r24 asm("r24") = c;
  register long r28 asm("r28");
  asm volatile(
      "ble 0x100(%%sr2, %%r0)\n\t"
      "nop"
      : "=r"(r28), "+r"(r20), "+r"(r26), "+r"(r25), "+r"(r24)
      :
      : "r1", "r2", "r21", "r22", "r23", "r29", "r31", "memory");
  return r28;
}

}  // namespace platform::cpu

// Code reaches its data relative to dp (r27), which the entry points at
// $global$. The stack grows up: the entry makes the outermost frame above
// sp, with a return pointer of 0.
#define PLATFORM_CPU_ENTRY         \
  "_start:\n"                      \
  "  ldil L%$global$, %r27\n"      \
  "  ldo R%$global$(%r27), %r27\n" \
  "  ldo 64(%r30), %r30\n"         \
  "  copy %r0, %r2\n"              \
  "  bl start_program, %r2\n"      \
  "  nop\n"

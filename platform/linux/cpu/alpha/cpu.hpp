// Alpha: callsys, the number in v0 and the arguments in a0, a1 and a2.
// The result comes back in v0, with a3 set where it is an error, whose
// number v0 then holds. The kernel may overwrite the temporaries.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long v0 asm("$0") = number;
  register long a0 asm("$16") = a;
  register long a1 asm("$17") = b;
  register long a2 asm("$18") = c;
  register long a3 asm("$19");
  asm volatile("callsys"
               : "+r"(v0), "=r"(a3), "+r"(a0), "+r"(a1), "+r"(a2)
               :
               : "$1", "$2", "$3", "$4", "$5", "$6", "$7", "$8", "$20", "$21",
                 "$22", "$23", "$24", "$25", "$27", "$28", "memory");
  return a3 != 0 ? -v0 : v0;
}

}  // namespace platform::cpu

// Code finds its data from gp, which the entry computes from its own
// address, and calls through pv ($27), which the call sequence loads.
#define PLATFORM_CPU_ENTRY \
  "_start:\n"              \
  "  br $29, 1f\n"         \
  "1:\n"                   \
  "  ldgp $29, 0($29)\n"   \
  "  mov $31, $15\n"       \
  "  jsr $26, start_program\n"

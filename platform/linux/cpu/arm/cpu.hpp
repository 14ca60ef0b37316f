// 32-bit ARM, EABI (armel, armhf): svc 0, the number in r7 and the
// arguments in r0, r1 and r2; the result comes back in r0, an error as
// minus its number. Thumb code keeps its frame pointer in r7, which the
// compiler may not give up, so the call keeps r7 in ip around svc.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  register long r0 asm("r0") = a;
  register long r1 asm("r1") = b;
  register long r2 asm("r2") = c;
  asm volatile(
      "mov ip, r7\n\t"
      "mov r7, %[number]\n\t"
      "svc 0\n\t"
      "mov r7, ip"
      : "+r"(r0)
      : [number] "r"(number), "r"(r1), "r"(r2)
      : "ip", "memory");
  return r0;
}

}  // namespace platform::cpu

// The kernel leaves sp at argc, aligned to 8 bytes. The entry is in the
// instruction set that the compiler writes the rest in: thumb_func marks
// it so, where that is Thumb.
#ifdef __thumb__
#define PLATFORM_CPU_THUMB ".thumb_func\n"
#else
#define PLATFORM_CPU_THUMB ""
#endif
#define PLATFORM_CPU_ENTRY \
  PLATFORM_CPU_THUMB       \
  "_start:\n"              \
  "  mov r0, #0\n"         \
  "  mov fp, r0\n"         \
  "  mov lr, r0\n"         \
  "  bl start_program\n"

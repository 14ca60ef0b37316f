// 32-bit x86: int 0x80, the number in eax and the arguments in ebx, ecx
// and edx; the result comes back in eax, an error as minus its number.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  long result;
  asm volatile("int $0x80"
               : "=a"(result)
               : "a"(number), "b"(a), "c"(b), "d"(c)
               : "memory");
  return result;
}

}  // namespace platform::cpu

// The kernel leaves esp at argc, aligned to 16 bytes, as a call wants it.
#define PLATFORM_CPU_ENTRY \
  "_start:\n"              \
  "  xor %ebp, %ebp\n"     \
  "  call start_program\n"

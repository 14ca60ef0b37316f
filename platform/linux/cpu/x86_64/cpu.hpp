// x86-64: syscall, the number in rax and the arguments in rdi, rsi and
// rdx; the result comes back in rax, an error as minus its number. The
// instruction itself overwrites rcx and r11.
#pragma once

namespace platform::cpu {

inline long call(long number, long a, long b, long c) {
  long result;
  asm volatile("syscall"
               : "=a"(result)
               : "a"(number), "D"(a), "S"(b), "d"(c)
               : "rcx", "r11", "memory");
  return result;
}

}  // namespace platform::cpu

// The kernel leaves rsp at argc, aligned to 16 bytes, as a call wants it.
// The outermost frame has a frame pointer of 0.
#define PLATFORM_CPU_ENTRY \
  "_start:\n"              \
  "  xor %ebp, %ebp\n"     \
  "  call start_program\n"

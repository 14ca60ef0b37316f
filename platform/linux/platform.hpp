// Linux with nothing of a C library: the write system call made as the
// CPU makes it (cpu.hpp, of the folder of platform/linux/cpu/ that the
// build chose), and its errors as that CPU's kernel numbers them.
#pragma once

#include <asm/errno.h>
#include <asm/unistd.h>

#include <span>
#include <string_view>

#include "cpu.hpp"

namespace platform {

// A write that takes nothing and says nothing is an I/O error.
inline constexpr int no_progress = EIO;

inline constexpr std::string_view line_end = "\n";

inline void prepare_output() {}

inline long write_some(int fd, std::span<const char> text) {
  return cpu::call(__NR_write, fd, reinterpret_cast<long>(text.data()),
                   static_cast<long>(text.size()));
}

// A write that a signal broke off before it wrote anything: a stop and a
// continue do so to a write to a socket with a send time limit.
inline bool retry(int error) { return error == EINTR; }

// The errors a write can give, in the C library's words; any other as
// its number. A write to a pipe with no reader gives EPIPE only where
// SIGPIPE is ignored: else the signal has ended the program.
inline std::string_view reason(int error) {
  // Literals of known length: the compiler calls no strlen.
  using namespace std::string_view_literals;
  switch (error) {
    case EAGAIN: return "Resource temporarily unavailable"sv;
    case EBADF: return "Bad file descriptor"sv;
    case EDQUOT: return "Disk quota exceeded"sv;
    case EFAULT: return "Bad address"sv;
    case EFBIG: return "File too large"sv;
    case EINTR: return "Interrupted system call"sv;
    case EINVAL: return "Invalid argument"sv;
    case EIO: return "Input/output error"sv;
    case ENOSPC: return "No space left on device"sv;
    case EPIPE: return "Broken pipe"sv;
    default: break;
  }
  // In decimal by subtraction: some CPUs divide only by a call to the
  // compiler's library, which is not linked. The kernel's errors are
  // below 4096.
  static constexpr int places[] = {1000, 100, 10, 1};
  static char text[4];
  std::size_t size = 0;
  for (const int place : places) {
    char digit = '0';
    for (; error >= place; error -= place) ++digit;
    if (size > 0 || digit != '0' || place == 1) text[size++] = digit;
  }
  return {text, size};
}

}  // namespace platform

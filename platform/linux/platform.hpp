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

// An error as text: the C library's words, or else the error's number in
// decimal, held in the value itself. A number written into static data
// would give the program a writable segment, which costs every run a
// mapping at start. It reads as a string_view for as long as it lives.
class reason_text {
 public:
  constexpr explicit reason_text(std::string_view words) : words_(words) {}
  // By subtraction: some CPUs divide only by a call to the compiler's
  // library, which is not linked. The kernel's errors are 1 to 4095.
  constexpr explicit reason_text(int number) {
    constexpr int places[] = {1000, 100, 10, 1};
    for (const int place : places) {
      char digit = '0';
      for (; number >= place; number -= place) ++digit;
      if (size_ > 0 || digit != '0') digits_[size_++] = digit;
    }
  }
  constexpr operator std::string_view() const {
    return size_ > 0 ? std::string_view{digits_, size_} : words_;
  }

 private:
  std::string_view words_;
  char digits_[4] = {};
  std::size_t size_ = 0;
};

// The errors a write can give, in the C library's words; any other as
// its number. A write to a pipe with no reader gives EPIPE only where
// SIGPIPE is ignored: else the signal has ended the program.
inline reason_text reason(int error) {
  // Literals of known length: the compiler calls no strlen.
  using namespace std::string_view_literals;
  switch (error) {
    case EAGAIN: return reason_text{"Resource temporarily unavailable"sv};
    case EBADF: return reason_text{"Bad file descriptor"sv};
    case EDQUOT: return reason_text{"Disk quota exceeded"sv};
    case EFAULT: return reason_text{"Bad address"sv};
    case EFBIG: return reason_text{"File too large"sv};
    case EINTR: return reason_text{"Interrupted system call"sv};
    case EINVAL: return reason_text{"Invalid argument"sv};
    case EIO: return reason_text{"Input/output error"sv};
    case ENOSPC: return reason_text{"No space left on device"sv};
    case EPIPE: return reason_text{"Broken pipe"sv};
    default: return reason_text{error};
  }
}

}  // namespace platform

// POSIX: the write system call, with errno's value as the error.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

namespace platform {

// A write that takes nothing and says nothing is an I/O error.
inline constexpr int no_progress = EIO;

inline constexpr std::string_view line_end = "\n";

inline void prepare_output() {}

inline long write_some(int fd, std::span<const char> text) {
  const long n = ::write(fd, text.data(), text.size());
  return n < 0 ? -long{errno} : n;
}

// A write that a signal broke off before it wrote anything. With no
// handler too: Linux fails so a write to a socket with a send time limit
// that a stop and a continue broke off.
inline bool retry(int error) { return error == EINTR; }

inline std::string_view reason(int error) { return std::strerror(error); }

}  // namespace platform

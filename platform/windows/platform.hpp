// Windows: the C runtime's _write, with errno's value as the error.
#pragma once

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

namespace platform {

inline constexpr int no_progress = EIO;

// Standard error stays in text mode: the runtime writes this as CR LF.
inline constexpr std::string_view line_end = "\n";

// A text-mode stream would write every CR LF of the text as CR CR LF.
inline void prepare_output() { _setmode(1, _O_BINARY); }

inline long write_some(int fd, std::span<const char> text) {
  constexpr std::size_t most = 1u << 30;  // _write takes an unsigned int
  const int n =
      _write(fd, text.data(),
             static_cast<unsigned>(text.size() < most ? text.size() : most));
  return n < 0 ? -long{errno} : n;
}

inline bool retry(int error) { return error == EINTR; }

inline std::string_view reason(int error) { return std::strerror(error); }

}  // namespace platform

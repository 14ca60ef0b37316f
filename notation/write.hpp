// Writes a finished text to standard output in full, or says why not.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace notation {

// One write system call to standard output.
inline long write_some(std::span<const char> text) {
#ifdef _WIN32
  constexpr std::size_t most = 1u << 30;  // _write takes an unsigned int
  return _write(1, text.data(),
                static_cast<unsigned>(text.size() < most ? text.size() : most));
#else
  return ::write(1, text.data(), text.size());
#endif
}

// Returns the exit status: 0, or 1 after one line on standard error.
inline int write_out(std::span<const char> text, const char* name) {
#ifdef _WIN32
  // A text-mode stream would write every CR LF as CR CR LF.
  _setmode(1, _O_BINARY);
#endif
  while (!text.empty()) {
    const long n = write_some(text);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // no progress; never loop on it
      std::fprintf(stderr, "%s: write error: %s\n", name, std::strerror(errno));
      return 1;
    }
    text = text.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace notation

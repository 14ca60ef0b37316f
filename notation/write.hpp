// Writes a finished text to standard output in full, or says why not.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace notation {

// One write system call.
inline long write_some(int fd, std::span<const char> text) {
#ifdef _WIN32
  constexpr std::size_t most = 1u << 30;  // _write takes an unsigned int
  return _write(fd, text.data(),
                static_cast<unsigned>(text.size() < most ? text.size() : most));
#else
  return ::write(fd, text.data(), text.size());
#endif
}

// One line on standard error, "NAME: write error: REASON", in one write.
// No stdio: a program that writes its text in one call has no other use
// for it, and without it the C library has no streams to flush at exit.
inline void report(std::string_view name, std::string_view reason) {
  char line[256];
  std::size_t size = 0;
  for (const std::string_view part :
       {name, std::string_view(": write error: "), reason}) {
    const std::size_t n = std::min(part.size(), sizeof line - 1 - size);
    std::memcpy(line + size, part.data(), n);
    size += n;
  }
  line[size++] = '\n';
  // Where standard error fails too, nothing is left to tell.
  (void)write_some(2, {line, size});
}

// Returns the exit status: 0, or 1 after one line on standard error.
inline int write_out(std::span<const char> text, const char* name) {
#ifdef _WIN32
  // A text-mode stream would write every CR LF as CR CR LF.
  _setmode(1, _O_BINARY);
#endif
  while (!text.empty()) {
    const long n = write_some(1, text);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // no progress; never loop on it
      report(name, std::strerror(errno));
      return 1;
    }
    text = text.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace notation

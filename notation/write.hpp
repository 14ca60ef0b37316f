// Writes a finished text to standard output in full, or says why not.
//
// The loop is the same everywhere; what a system does differently comes
// from "platform.hpp", which the build takes from platform/<name>/:
//   int platform::no_progress        the error a write of nothing stands for
//   platform::line_end               how a message on standard error ends
//   void platform::prepare_output()  anything to do before the first write
//   long platform::write_some(fd, text)  one write system call: the bytes
//                                    written, or minus the error
//   bool platform::retry(error)      whether to try that write again
//   platform::reason(error)          the error as text
#pragma once

#include <span>
#include <string_view>

#include "platform.hpp"

namespace notation {

// One line on standard error, "NAME: write error: REASON", in one write.
// No stdio: a program that writes its text in one call has no other use
// for it, and without it the C library has no streams to flush at exit.
inline void report(const char* name, std::string_view reason) {
  using namespace std::string_view_literals;
  char line[256];
  std::size_t size = 0;
  const auto add = [&](char ch) {
    if (size < sizeof line - platform::line_end.size()) line[size++] = ch;
  };
  while (*name != '\0') add(*name++);
  for (const char ch : ": write error: "sv) add(ch);
  for (const char ch : reason) add(ch);
  for (const char ch : platform::line_end) line[size++] = ch;
  // Where standard error fails too, nothing is left to tell.
  (void)platform::write_some(2, {line, size});
}

// Returns the exit status: 0, or 1 after one line on standard error.
inline int write_out(std::span<const char> text, const char* name) {
  platform::prepare_output();
  while (!text.empty()) {
    const long n = platform::write_some(1, text);
    if (n < 0 && platform::retry(static_cast<int>(-n))) continue;
    if (n <= 0) {
      // A write of nothing is never tried again: it could go on for ever.
      const int error = n == 0 ? platform::no_progress : static_cast<int>(-n);
      report(name, platform::reason(error));
      return 1;
    }
    text = text.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace notation

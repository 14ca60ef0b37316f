// Usage: reasons
// The text of each error a write can give is the C library's, and any
// other error the kernel has is its number: for every number from 1 to
// 4095, as this CPU's kernel and C library number them, the platform's
// reason is strerror's text for those, and the number in decimal for the
// rest. Prints each one that differs, and ends with status 1 if any does.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform.hpp"

int main() {
  // The errors that must have their text, numbered by the C library.
  constexpr int texts[] = {EBADF, EFAULT, EFBIG,  EINTR,  EINVAL,
                           EIO,   ENOSPC, EDQUOT, EAGAIN, EPIPE};
  int failed = 0;
  for (int error = 1; error < 4096; ++error) {
    // The text lives as long as the platform's value.
    const auto reason = platform::reason(error);
    const std::string_view got = reason;
    char number[16];
    std::snprintf(number, sizeof number, "%d", error);
    bool text = false;
    for (const int e : texts) text = text || e == error;
    const std::string_view want = text ? std::strerror(error) : number;
    if (got != want) {
      std::printf("%d: '%.*s', wanted '%.*s'\n", error,
                  static_cast<int>(got.size()), got.data(),
                  static_cast<int>(want.size()), want.data());
      failed = 1;
    }
  }
  return failed;
}

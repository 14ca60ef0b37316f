// DOS: a write through int 0x21, with DOS's error code as the error.
// A .COM program lives in one 64 KiB segment that DS, ES and SS share,
// so the low 16 bits of a pointer are its offset there.
#pragma once

#include <span>
#include <string_view>

namespace platform {

// DOS tells of a full disk by writing less than asked, then nothing: 0x27
// is its extended error code for a full disk.
inline constexpr int no_progress = 0x27;

inline constexpr std::string_view line_end = "\r\n";

inline void prepare_output() {}

// Function 0x40: BX the handle, CX the count, DS:DX the bytes. AX is the
// count written, or with the carry flag set the error. What a program of
// less than 64 KiB holds fits CX.
inline long write_some(int fd, std::span<const char> text) {
  unsigned short ax = 0;
  bool failed = false;
  asm volatile("int $0x21"
               : "=a"(ax), "=@ccc"(failed)
               : "a"(0x4000), "b"(fd), "c"(text.size()), "d"(text.data())
               : "memory");
  return failed ? -long{ax} : long{ax};
}

inline bool retry(int) { return false; }

inline std::string_view reason(int error) {
  // Literals of known length: the compiler calls no strlen.
  using namespace std::string_view_literals;
  switch (error) {
    case 5: return "Access denied"sv;
    case 6: return "Invalid handle"sv;
    case no_progress: return "Disk full"sv;
    default: break;
  }
  // Any other: DOS's codes are bytes, written in hex as its tables have
  // them.
  static char text[] = "DOS error 00h";
  constexpr auto digits = "0123456789ABCDEF"sv;
  text[10] = digits[error >> 4 & 0xF];
  text[11] = digits[error & 0xF];
  return {text, sizeof text - 1};
}

}  // namespace platform

// A program of platform/linux that calls the C library, which is not
// linked: its link must fail on that call. strerror is no builtin, that a
// compiler could write out in place.
#include <cstring>

int main() {
  static volatile int error = 1;
  return *std::strerror(error);
}

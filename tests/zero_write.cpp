// Preloaded into a program: a write to standard output takes nothing and
// returns 0, as a device that makes no progress would. Other descriptors
// write as usual, so the program can still report on standard error.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

// The C library names its parameters with reserved names.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* data, std::size_t size) {
  if (fd == 1) return 0;
  return syscall(SYS_write, fd, data, size);
}

// Usage: stopped_write PROGRAM
// Runs PROGRAM with standard output on a socket that has a send time
// limit and a full buffer, stops PROGRAM while its write waits there and
// continues it: Linux then fails that write with EINTR, though PROGRAM
// has no signal handler. Then it reads the socket, writes what PROGRAM
// wrote to its own standard output, and ends with PROGRAM's status, or
// 128 and the signal that ended it. Status 2 where PROGRAM never waited
// in a write to standard output.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

int fail(const char* what) {
  std::perror(what);
  return 2;
}

// Whether process PID waits in a write to its standard output, as
// /proc/PID/syscall shows: the call's number, then its arguments in hex.
// Read with the C library alone, as a musl build has no C++ streams.
bool waits_in_write(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%ld/syscall", long{pid});
  std::FILE* in = std::fopen(path, "r");
  if (in == nullptr) return false;
  long call = -1;
  unsigned long fd = 0;
  const bool read = std::fscanf(in, "%ld %lx", &call, &fd) == 2;
  std::fclose(in);
  return read && call == SYS_write && fd == 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stopped_write PROGRAM\n");
    return 2;
  }
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return fail("socketpair");
  const int out = ends[0];
  const int in = ends[1];
  // Long enough never to run out here.
  const timeval limit{60, 0};
  if (setsockopt(out, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
    return fail("setsockopt");
  // The buffer filled first, so that PROGRAM's first write waits.
  if (fcntl(out, F_SETFL, O_NONBLOCK) != 0) return fail("fcntl");
  char block[4096];
  std::memset(block, 'x', sizeof block);
  std::size_t filled = 0;
  for (ssize_t n = 0; (n = write(out, block, sizeof block)) > 0;)
    filled += static_cast<std::size_t>(n);
  if (errno != EAGAIN) return fail("filling the socket");
  if (fcntl(out, F_SETFL, 0) != 0) return fail("fcntl");

  const pid_t pid = fork();
  if (pid < 0) return fail("fork");
  if (pid == 0) {
    dup2(out, 1);
    close(out);
    close(in);
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }
  close(out);
  int status = 0;
  // At most 30 s for PROGRAM to start and come to its write.
  bool waits = false;
  for (int i = 0; i < 3000 && !waits; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    waits = waits_in_write(pid);
    const timespec pause{0, 10'000'000};
    if (!waits) nanosleep(&pause, nullptr);
  }
  if (!waits) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    std::fprintf(stderr, "stopped_write: %s never waited in a write\n",
                 argv[1]);
    return 2;
  }
  if (kill(pid, SIGSTOP) != 0) return fail("kill");
  if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status))
    return fail("waitpid");
  if (kill(pid, SIGCONT) != 0) return fail("kill");

  // What PROGRAM wrote comes after the bytes that filled the buffer.
  char bytes[4096];
  for (ssize_t n = 0; (n = read(in, bytes, sizeof bytes)) > 0;) {
    const auto got = static_cast<std::size_t>(n);
    const std::size_t skip = filled < got ? filled : got;
    filled -= skip;
    if (std::fwrite(bytes + skip, 1, got - skip, stdout) != got - skip)
      return fail("stdout");
  }
  if (waitpid(pid, &status, 0) != pid) return fail("waitpid");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

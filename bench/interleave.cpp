// Usage: interleave ROUNDS SEED PROGRAM...
// Times the programs interleaved: each round runs every program once, with
// its standard output on /dev/null, so drift in the machine falls on all
// of them alike; each round in an order of its own, shuffled by a
// std::mt19937 seeded with SEED, so that no program always runs right
// after the same one. The same SEED gives the same orders with the same
// standard library. Prints a line a program: its median time, and the
// medians and quartiles of its per-round time over that of the first
// program and of the last.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace {

// More rounds than a million would take hours; bench/speed.sh refuses the
// same. The warm-up rounds are counted below 0, in an int.
constexpr long max_rounds = 1'000'000;
constexpr int warm_up_rounds = 10;
static_assert(max_rounds <= INT_MAX - warm_up_rounds);

// A whole number in [min, max], written as one: digits alone, no sign,
// space or leading zero.
std::optional<long long> whole(std::string_view text, long long min,
                               long long max) {
  if (text.empty() || text.size() > 18 || (text[0] == '0' && text.size() > 1))
    return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

double run_once(const char* program,
                const posix_spawn_file_actions_t& to_null) {
  char* argv[] = {const_cast<char*>(program), nullptr};
  char* envp[] = {nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &to_null, nullptr, argv, envp) != 0) {
    std::perror(program);
    std::exit(1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) {
    std::perror("waitpid");
    std::exit(1);
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(end - start).count();
}

// The value at fraction q of the sorted values, to the nearest rank.
double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const auto rank = std::lround(q * static_cast<double>(v.size() - 1));
  return v[static_cast<std::size_t>(rank)];
}

}  // namespace

int main(int argc, char** argv) {
  const auto rounds_given =
      argc < 4 ? std::nullopt : whole(argv[1], 1, max_rounds);
  const auto seed = argc < 4 ? std::nullopt : whole(argv[2], 0, UINT32_MAX);
  if (!rounds_given || !seed) {
    std::fprintf(stderr,
                 "usage: interleave ROUNDS SEED PROGRAM..., ROUNDS a whole "
                 "number from 1 to %ld, SEED one from 0 to %lu\n",
                 max_rounds, static_cast<unsigned long>(UINT32_MAX));
    return 2;
  }
  const int rounds = static_cast<int>(*rounds_given);
  std::mt19937 engine(static_cast<std::mt19937::result_type>(*seed));
  const std::vector<const char*> programs(argv + 3, argv + argc);
  const std::size_t n = programs.size();

  posix_spawn_file_actions_t to_null;
  posix_spawn_file_actions_init(&to_null);
  posix_spawn_file_actions_addopen(&to_null, 1, "/dev/null", O_WRONLY, 0);

  // A few rounds first, so that every program is in the page cache.
  std::vector<std::vector<double>> times(n);
  for (auto& t : times) t.reserve(static_cast<std::size_t>(rounds));
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  for (int round = -warm_up_rounds; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), engine);
    for (const std::size_t i : order) {
      const double t = run_once(programs[i], to_null);
      if (round >= 0) times[i].push_back(t);
    }
  }

  for (std::size_t i = 0; i < n; ++i) {
    std::vector<double> first, last;
    for (std::size_t r = 0; r < times[i].size(); ++r) {
      first.push_back(times[i][r] / times[0][r]);
      last.push_back(times[i][r] / times[n - 1][r]);
    }
    std::printf("%s %.1f %.3f %.3f %.3f %.3f %.3f %.3f\n", programs[i],
                quantile(times[i], 0.5), quantile(first, 0.5),
                quantile(first, 0.25), quantile(first, 0.75),
                quantile(last, 0.5), quantile(last, 0.25),
                quantile(last, 0.75));
  }
  return 0;
}

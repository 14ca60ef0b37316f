// libFuzzer target: the input, split at newlines, is a table; the scan runs
// on it in each printer's mode. Each line sits in an allocation of its own,
// so the sanitizer stops a read past a line or past the table, and the
// output must stay within what the input can produce.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "check.hpp"
#include "notation.hpp"
#include "programs.hpp"

namespace {

// A list insertion writes at most a table's bytes, two quotes and a
// separator (comma, CR, LF) a line, and a closing empty literal.
constexpr std::size_t list_bound(notation::table t) {
  std::size_t n = 2;
  for (const notation::line l : t) n += l.size() + 2 + 3;
  return n;
}

// What one character of the input can write: a line end, or the largest
// insertion of the tables the program lists.
constexpr std::size_t most_per_character(const programs::program& program) {
  std::size_t most = 2;
  for (const notation::table t : program.tables)
    most = std::max(most, list_bound(t));
  return most;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::span<const char> input(reinterpret_cast<const char*>(data), size);
  const auto count = static_cast<std::size_t>(
      std::count(input.begin(), input.end(), '\n') + 1);
  auto lines = std::make_unique<notation::line[]>(count);
  auto store = std::make_unique<std::unique_ptr<char[]>[]>(count);
  std::size_t start = 0;
  for (std::size_t j = 0, i = 0; i <= size; ++i) {
    if (i < size && input[i] != '\n') continue;
    const std::size_t n = i - start;
    store[j] = std::make_unique_for_overwrite<char[]>(n);
    std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(start), n,
                store[j].get());
    lines[j] = notation::line(store[j].get(), n);
    ++j;
    start = i + 1;
  }
  const notation::table t(lines.get(), count);

  for (const auto& program : programs::all) {
    // Measure, then write into a buffer of just that size: both passes
    // must agree, and the length must keep to the bound.
    const notation::printer& pr = program.printer;
    const std::size_t length = notation::length(t, pr);
    auto buffer = std::make_unique_for_overwrite<char[]>(length);
    notation::sink out{std::span<char>(buffer.get(), length)};
    notation::scan(t, pr, out);
    const std::size_t characters = size - (count - 1);
    if (out.size != length || length > characters * most_per_character(program))
      std::abort();
  }
  notation::check(t, true);
  notation::check(t, false);
  return 0;
}

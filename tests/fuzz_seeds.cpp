// Writes the real tables, a line to a line, into the folder named by its
// argument: the fuzzer's seeds, each program's table in a file named after
// the program.
#include <cstdio>
#include <string>

#include "programs.hpp"

namespace {

bool seed(const std::string& path, notation::table t) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  for (std::size_t j = 0; j < t.size(); ++j)
    std::fprintf(f, "%s%.*s", j > 0 ? "\n" : "", static_cast<int>(t[j].size()),
                 t[j].data());
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  for (const auto& program : programs::all)
    if (!seed(dir + "/" + std::string(program.name), program.table)) return 1;
  return 0;
}

// A program as the tests see it: what its row of cmake/programs.cmake
// says, and what its header names, in its namespace (the program's name
// with - as _): table, the table it expands; tables, those its text lists;
// and printer. programs.hpp, made from the rows when the build is
// configured, lists every program in programs::all.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "list.hpp"
#include "notation.hpp"

namespace programs {

// The language of a text, as its lists show it: the format of a list, the
// quote of its literals, and how many empty literals end it.
struct language {
  void (*list)(notation::sink&, notation::table);
  char quote;
  std::size_t closing_literals;
};

inline constexpr language c{notation::c_list, '"', 1};
inline constexpr language pascal{notation::pascal_list, '\'', 0};

struct program {
  std::string_view name;
  std::string_view text_file;  // under texts/
  // Whether texts/ holds the text: until it does, text.NAME alone tests it,
  // and says to check it in.
  bool checked_in;
  const programs::language& language;
  const notation::printer& printer;
  notation::table table;
  std::span<const notation::table> tables;
  std::string_view names;  // a letter for each of tables
  std::string_view text;   // as the program writes it
};

template <const auto& t, const notation::printer& pr>
constexpr std::string_view text() {
  return {notation::text<t, pr>.data(), notation::text<t, pr>.size()};
}

}  // namespace programs

// The two list formats: every line of a table, unexpanded, as a string
// literal of the written text, one literal to an output line.
#pragma once

#include <cstddef>

#include "notation.hpp"

namespace notation {

// Line n of t as it stands, each character quoting its own column; what
// follows quotes the line as a whole.
constexpr void put_quoted(sink& out, table t, std::size_t n) {
  for (std::size_t i = 0; i < t[n].size(); ++i) {
    out.at.quotes = {t.data(), n, i};
    put(out, t[n][i]);
  }
  out.at.quotes.i = whole_line;
}

// C: each literal followed by a comma and a line end, then the empty
// literal that ends the array.
constexpr void c_list(sink& out, table t) {
  for (std::size_t n = 0; n < t.size(); ++n) {
    out.at.quotes = {t.data(), n, whole_line};
    put(out, '"');
    put_quoted(out, t, n);
    put(out, "\",");
    put(out, line_end);
  }
  out.at.quotes = {};
  put(out, "\"\"");
}

// Pascal: literals separated by a comma and a line end, nothing after the
// last, as the array has fixed bounds. The separator ends the line of the
// literal before it.
constexpr void pascal_list(sink& out, table t) {
  for (std::size_t n = 0; n < t.size(); ++n) {
    if (n > 0) {
      put(out, ',');
      put(out, line_end);
    }
    out.at.quotes = {t.data(), n, whole_line};
    put(out, '\'');
    put_quoted(out, t, n);
    put(out, '\'');
  }
}

}  // namespace notation

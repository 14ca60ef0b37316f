// The two list formats: every line of a table, unexpanded, as a string
// literal of the written text, one literal to an output line.
#pragma once

#include "notation.hpp"

namespace notation {

// C: each literal followed by a comma and a line end, then the empty
// literal that ends the array.
constexpr void c_list(sink& out, table t) {
  for (const line l : t) {
    put(out, '"');
    put(out, l);
    put(out, "\",");
    put(out, line_end);
  }
  put(out, "\"\"");
}

// Pascal: literals separated by a comma and a line end, nothing after the
// last, as the array has fixed bounds.
constexpr void pascal_list(sink& out, table t) {
  for (std::size_t n = 0; n < t.size(); ++n) {
    if (n > 0) {
      put(out, ',');
      put(out, line_end);
    }
    put(out, '\'');
    put(out, t[n]);
    put(out, '\'');
  }
}

}  // namespace notation

// The scan at run time, into a string: measure, then write.
#pragma once

#include <string>

#include "notation.hpp"

inline std::string expand(notation::table t, const notation::printer& pr) {
  std::string text(notation::length(t, pr), '\0');
  notation::sink out{text};
  notation::scan(t, pr, out);
  return text;
}

template <class List>
std::string listed(List list, notation::table t) {
  std::string text;
  notation::sink measure;
  list(measure, t);
  text.resize(measure.size);
  notation::sink out{text};
  list(out, t);
  return text;
}

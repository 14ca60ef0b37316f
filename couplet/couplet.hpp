// The printer of couplet: it expands c, the C text of couplet-c, with its
// lists as C string literals closed by an empty one.
#pragma once

#include "list.hpp"
#include "notation.hpp"
#include "pair.hpp"

namespace couplet {

constexpr void list(notation::sink& out, char operand) {
  notation::c_list(out, pair::named(operand));
}

inline constexpr notation::printer printer{true, list, pair::count};

// Every program's header names these: the table it expands, the tables
// its text lists, and their names, a letter each.
inline constexpr auto& table = pair::c;
inline constexpr auto& tables = pair::tables;
inline constexpr auto& names = pair::names;

}  // namespace couplet

// The printer of couplet-c: it expands p, the Pascal text of couplet, with
// its lists as Pascal string literals.
#pragma once

#include "list.hpp"
#include "notation.hpp"
#include "pair.hpp"

namespace couplet_c {

constexpr void list(notation::sink& out, char operand) {
  notation::pascal_list(out, pair::named(operand));
}

inline constexpr notation::printer printer{true, list, pair::count};

// Every program's header names these: the table it expands, the tables
// its text lists, and their names, a letter each.
inline constexpr auto& table = pair::p;
inline constexpr auto& tables = pair::tables;
inline constexpr auto& names = pair::names;

}  // namespace couplet_c

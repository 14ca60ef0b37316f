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

}  // namespace couplet_c

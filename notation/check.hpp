// The rules a template table keeps, checked when the program is built:
//   static_assert(notation::fail_on_broken_rule<
//                 notation::check(table, operands)>());
// A broken rule fails the build with a message naming it, and the
// instantiation of fail_on_broken_rule<> shows the rule and the line's
// index.
#pragma once

#include <algorithm>
#include <cstddef>

#include "notation.hpp"

namespace notation {

enum class rule {
  none,
  printable,        // every character is 0x20-0x7E
  no_quotes,        // no apostrophe, double quote or backslash
  not_empty,        // no line is empty
  operand_follows,  // no line ends in a directive that takes an operand
};

struct finding {
  rule broken = rule::none;
  std::size_t line = 0;
};

constexpr rule first_broken(line l, bool operands) {
  if (l.empty()) return rule::not_empty;
  for (const char ch : l) {
    if (ch < 0x20 || ch > 0x7E) return rule::printable;
    if (ch == '\'' || ch == '"' || ch == '\\') return rule::no_quotes;
  }
  // Walk the line as the scan does, each such directive taking the next
  // character as its operand: one still waiting at the end has none.
  bool wants = false;
  for (const char ch : l) {
    if (wants)
      wants = false;
    else
      wants = takes_operand(ch, operands);
  }
  return wants ? rule::operand_follows : rule::none;
}

constexpr finding check(table t, bool operands) {
  for (std::size_t j = 0; j < t.size(); ++j)
    if (const rule r = first_broken(t[j], operands); r != rule::none)
      return {r, j};
  return {};
}

constexpr std::size_t longest(table t) {
  std::size_t most = 0;
  for (const line l : t) most = std::max(most, l.size());
  return most;
}

template <finding f>
consteval bool fail_on_broken_rule() {
  static_assert(f.broken != rule::printable,
                "a template line holds a character outside 0x20-0x7E");
  static_assert(f.broken != rule::no_quotes,
                "a template line holds an apostrophe, a double quote or a "
                "backslash");
  static_assert(f.broken != rule::not_empty, "a template line is empty");
  static_assert(f.broken != rule::operand_follows,
                "a template line ends in a directive that takes an operand");
  return true;
}

}  // namespace notation

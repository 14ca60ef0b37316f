// The table checks, on lines that keep or break each rule.
#include "check.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using notation::line;
using notation::rule;

// Valid edge lines the checks must let through, at compile time too.
constexpr line edges_with_operands[] = {"a//", "/&", "$c&p", "~ ", "//^"};
constexpr line edges_without_operands[] = {"a&", "a$", "$/$", "&"};
static_assert(notation::fail_on_broken_rule<notation::check(edges_with_operands,
                                                            true)>());
static_assert(notation::fail_on_broken_rule<
              notation::check(edges_without_operands, false)>());

struct check_case {
  std::vector<line> lines;
  bool operands;
  rule broken;
  std::size_t at;  // 0 where none is broken
};

const check_case check_cases[] = {
    {{"a//"}, true, rule::none, 0},
    {{"a&"}, false, rule::none, 0},
    {{"a$"}, false, rule::none, 0},
    {{" ~"}, true, rule::none, 0},
    {{"\x7F"}, true, rule::printable, 0},
    {{"a", "\x1F"}, true, rule::printable, 1},
    {{"a", "b", "\x80"}, false, rule::printable, 2},
    {{"'a", "b"}, true, rule::no_quotes, 0},
    {{"a", "b\""}, false, rule::no_quotes, 1},
    {{"a", "\\"}, true, rule::no_quotes, 1},
    {{"", "a"}, true, rule::not_empty, 0},
    {{"a", ""}, false, rule::not_empty, 1},
    {{"/"}, false, rule::operand_follows, 0},
    {{"a", "a//&"}, true, rule::operand_follows, 1},
    {{"a", "a//&"}, false, rule::none, 0},
    {{"$c", "a$"}, true, rule::operand_follows, 1},
    // The first broken line is the one named.
    {{"a", "b/", "'", ""}, true, rule::operand_follows, 1},
};

TEST(Check, NamesTheRuleAndTheFirstLineThatBreaksIt) {
  for (const auto& [lines, operands, broken, at] : check_cases) {
    const notation::finding f = notation::check(lines, operands);
    EXPECT_EQ(f.broken, broken) << lines.back();
    EXPECT_EQ(f.line, at) << lines.back();
  }
}

}  // namespace

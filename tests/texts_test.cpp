// The whole texts, as the programs write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "couplet-c.hpp"
#include "couplet.hpp"
#include "expand.hpp"
#include "programs.hpp"
#include "self.hpp"

namespace {

constexpr std::string_view view(const auto& text) {
  return {text.data(), text.size()};
}

// The texts of self and of the pair, for the facts that are theirs alone.
const std::string_view self_text = view(notation::text<self::s, self::printer>);
const std::string_view c_text = view(notation::text<pair::c, couplet::printer>);
const std::string_view p_text =
    view(notation::text<pair::p, couplet_c::printer>);

// The count lines of the texts, as the tables' highest indexes give them.
const std::string nc = "nc=" + std::to_string(pair::nc) + ";\r\n";
const std::string np = "np=" + std::to_string(pair::np) + ";\r\n";

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (auto at = text.find("\r\n"); at != text.npos; at = text.find("\r\n")) {
    lines.push_back(text.substr(0, at));
    text.remove_prefix(at + 2);
  }
  lines.push_back(text);
  return lines;
}

// The literals of the array that a declaration line opens, each on a line
// of its own and followed by what the text must hold there: in C a comma,
// and the array closed by the line ""}; in Pascal a comma, and ); after the
// last literal.
std::vector<std::string_view> literals(std::string_view text,
                                       std::string_view opening, char quote) {
  std::vector<std::string_view> found;
  const auto lines = lines_of(text);
  auto l = std::find(lines.begin(), lines.end(), opening);
  if (l == lines.end()) {
    ADD_FAILURE() << "no line " << opening;
    return found;
  }
  for (++l; l != lines.end(); ++l) {
    const std::string_view s = *l;
    const auto close = s.find(quote, 1);
    if (s.empty() || s.front() != quote || close == s.npos) break;
    const std::string_view literal = s.substr(1, close - 1);
    const std::string_view after = s.substr(close + 1);
    if (quote == '"' && literal.empty()) {
      EXPECT_EQ(after, "};") << opening;
      return found;
    }
    found.push_back(literal);
    if (after == ",") continue;
    EXPECT_TRUE(quote == '\'' && after == ");") << "after a literal: " << s;
    return found;
  }
  ADD_FAILURE() << "the array after " << opening << " is not closed";
  return found;
}

// A text as it is checked in under texts/.
std::string checked_in(std::string_view name) {
  std::ifstream in(std::string(TEXTS).append(name), std::ios::binary);
  EXPECT_TRUE(in) << TEXTS << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Texts, CheckedInAndPlainWithLineEnds) {
  for (const auto& program : programs::all) {
    const std::string_view text = program.text;
    if (program.checked_in) {
      EXPECT_EQ(text, checked_in(program.text_file)) << program.name;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char ch = text[i];
      if (ch == '\r')
        EXPECT_EQ(text.substr(i, 2), "\r\n") << i;
      else if (ch == '\n')
        EXPECT_EQ(text[i - 1], '\r') << i;
      else
        EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << i;
    }
    EXPECT_FALSE(text.ends_with("\n"));
  }
}

TEST(Texts, SelfHoldsItsTable) {
  const auto found = literals(self_text, "char *s[]={", '"');
  EXPECT_EQ(found,
            std::vector<std::string_view>(self::s.begin(), self::s.end()));
  // The last literal and the closing empty one.
  EXPECT_NE(self_text.find("\"}\",\r\n\"\"};\r\n"), self_text.npos);
}

TEST(Texts, CountsInsertedIntoBothTexts) {
  EXPECT_NE(c_text.find("int  " + nc), c_text.npos);
  EXPECT_NE(c_text.find("int  " + np), c_text.npos);
  EXPECT_NE(p_text.find("const " + np), p_text.npos);
  EXPECT_NE(p_text.find("const " + nc), p_text.npos);
}

TEST(Texts, BothPartnersWriteTheSameTables) {
  const auto c_in_c = literals(c_text, "char *c[]={", '"');
  const auto p_in_c = literals(c_text, "char *p[]={", '"');
  const auto p_in_p = literals(p_text, "const p:array[0..np]of string=(", '\'');
  const auto c_in_p = literals(p_text, "const c:array[0..nc]of string=(", '\'');
  EXPECT_EQ(c_in_c, c_in_p);
  EXPECT_EQ(p_in_c, p_in_p);
  EXPECT_EQ(c_in_c,
            std::vector<std::string_view>(pair::c.begin(), pair::c.end()));
  EXPECT_EQ(p_in_p,
            std::vector<std::string_view>(pair::p.begin(), pair::p.end()));
}

TEST(Texts, ListsItsTables) {
  for (const auto& program : programs::all)
    for (const notation::table t : program.tables)
      EXPECT_NE(program.text.find(listed(program.language.list, t)),
                program.text.npos)
          << program.name << ": a table of " << t.size() << " lines";
}

TEST(Texts, LiteralCounts) {
  // A line that starts with a quote is a literal of a list: a line of one
  // of the tables, or the empty literal that ends a C list.
  for (const auto& program : programs::all) {
    const programs::language& language = program.language;
    std::size_t quoted = 0, literals = 0;
    for (const auto l : lines_of(program.text))
      if (!l.empty() && l.front() == language.quote) ++quoted;
    for (const notation::table t : program.tables)
      literals += t.size() + language.closing_literals;
    EXPECT_EQ(quoted, literals) << program.name;
  }
}

}  // namespace

// The scan on small fixture tables, in each printer's mode.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "couplet-c.hpp"
#include "couplet.hpp"
#include "expand.hpp"
#include "list.hpp"
#include "programs.hpp"
#include "self.hpp"

namespace {

using notation::line;

struct shared_case {
  std::vector<line> lines;
  std::string_view expected;
};

// Expanded the same way by every printer.
const shared_case shared_cases[] = {
    {{"^"}, "\r\n"},
    {{"#"}, "'"},
    {{"%"}, "\""},
    {{"@"}, "\\"},
    {{"int main() { return 0; }"}, "int main() { return 0; }"},
    {{"cp pc"}, "cp pc"},
    {{"/^"}, "^"},
    {{"//"}, "/"},
    {{"/#"}, "#"},
    {{"/%"}, "%"},
    {{"/@"}, "@"},
    {{"/$"}, "$"},
    {{"/&"}, "&"},
    {{"/#include^"}, "#include\r\n"},
    {{"a^", "b"}, "a\r\nb"},
    {{"a", "", "b"}, "ab"},
    {{"ab/"}, "ab"},  // a dangling directive writes nothing
};

TEST(Scan, SharedDirectivesInEveryPrinter) {
  for (const auto& program : programs::all)
    for (const auto& [lines, expected] : shared_cases)
      EXPECT_EQ(expand(lines, program.printer), expected)
          << program.name << ": " << lines.front();
}

TEST(Scan, ReadsNothingPastALine) {
  // Each line is cut from a longer string whose next character would
  // change the output if the scan read it.
  constexpr std::string_view behind = "a/^a$ca&c";
  const std::vector<line> cut{behind.substr(0, 2), behind.substr(3, 2),
                              behind.substr(6, 2)};
  // Where $ and & take no operand, only / does: $ lists the table, in the
  // format of the text's language, and & is an ordinary character.
  for (const auto& program : programs::all)
    EXPECT_EQ(expand(cut, program.printer),
              program.printer.operands
                  ? "aaa"
                  : "aa" + listed(program.language.list, program.table) + "a&")
        << program.name;
}

// $ and & followed by c, p and another operand, in the format of each of
// the three printers, whose tables are known here; a C list ends each
// literal with a line end, a Pascal list puts one between two.
struct insertion_case {
  const notation::printer& pr;
  line l;
  std::string starts;  // the output begins with this
  std::string ends;    // and ends with this
  std::size_t line_ends;
};

const std::string x_nc_y = "x" + std::to_string(pair::nc) + "y";
const std::string x_np_y = "x" + std::to_string(pair::np) + "y";

const insertion_case insertion_cases[] = {
    // self: $ takes no operand and lists s; & is ordinary.
    {self::printer, "x$cy", "x\"/#include <stdio.h>^\",\r\n",
     "\"}\",\r\n\"\"cy", self::s.size()},
    {self::printer, "x$py", "x\"/#include", "\"\"py", self::s.size()},
    {self::printer, "x&cy", "x&cy", "x&cy", 0},
    {self::printer, "x&p", "x&p", "x&p", 0},
    // couplet: C literals, each list closed by an empty literal.
    {couplet::printer, "x$cy", "x\"/#include <stdio.h>^\",\r\n",
     "\"}\",\r\n\"\"y", pair::c.size()},
    {couplet::printer, "x$py", "x\"program Couplet;^\",\r\n",
     "\"end.\",\r\n\"\"y", pair::p.size()},
    {couplet::printer, "x$qy", "x\"\"y", "x\"\"y", 0},
    {couplet::printer, "x&cy", x_nc_y, x_nc_y, 0},
    {couplet::printer, "x&py", x_np_y, x_np_y, 0},
    {couplet::printer, "x&qy", "xy", "xy", 0},
    // couplet-c: Pascal literals, no closing literal.
    {couplet_c::printer, "x$cy", "x'/#include <stdio.h>^',\r\n", ",\r\n'}'y",
     pair::c.size() - 1},
    {couplet_c::printer, "x$py", "x'program Couplet;^',\r\n", ",\r\n'end.'y",
     pair::p.size() - 1},
    {couplet_c::printer, "x$qy", "xy", "xy", 0},
    {couplet_c::printer, "x&cy", x_nc_y, x_nc_y, 0},
    {couplet_c::printer, "x&py", x_np_y, x_np_y, 0},
    {couplet_c::printer, "x&qy", "xy", "xy", 0},
};

std::size_t line_ends(std::string_view text) {
  std::size_t n = 0;
  for (auto at = text.find("\r\n"); at != text.npos;
       at = text.find("\r\n", at + 1))
    ++n;
  return n;
}

TEST(Scan, ListAndCountInsertions) {
  for (const auto& [pr, l, starts, ends, crlf] : insertion_cases) {
    const std::string text = expand(std::vector<line>{l}, pr);
    EXPECT_TRUE(text.starts_with(starts)) << l << " gives " << text;
    EXPECT_TRUE(text.ends_with(ends)) << l << " gives " << text;
    EXPECT_EQ(line_ends(text), crlf) << l;
  }
}

TEST(Scan, ListsKeepTheNotationOfTheirLines) {
  const std::vector<line> t{"^#%@/$&"};
  EXPECT_EQ(listed(notation::c_list, t), "\"^#%@/$&\",\r\n\"\"");
  EXPECT_EQ(listed(notation::pascal_list, t), "'^#%@/$&'");
}

TEST(Scan, PascalSeparatorsStandBetweenLiterals) {
  const struct {
    std::vector<line> t;
    std::string_view expected;
  } cases[] = {
      {{}, ""},
      {{"a"}, "'a'"},
      {{"a", "b"}, "'a',\r\n'b'"},
      {{"a", "b", "c"}, "'a',\r\n'b',\r\n'c'"},
  };
  for (const auto& [t, expected] : cases)
    EXPECT_EQ(listed(notation::pascal_list, t), expected) << t.size();
}

TEST(Scan, CListsEndInAnEmptyLiteral) {
  EXPECT_EQ(listed(notation::c_list, {}), "\"\"");
  EXPECT_EQ(listed(notation::c_list, std::vector<line>{"a"}), "\"a\",\r\n\"\"");
  EXPECT_EQ(listed(notation::c_list, std::vector<line>{"a", "b"}),
            "\"a\",\r\n\"b\",\r\n\"\"");
}

TEST(Scan, CountsInDecimal) {
  const struct {
    unsigned value;
    std::string_view digits;
  } cases[] = {{0, "0"},     {9, "9"},     {10, "10"},
               {100, "100"}, {909, "909"}, {65535, "65535"}};
  for (const auto& [value, digits] : cases) {
    char buffer[8] = {};
    notation::sink out{buffer};
    notation::put_decimal(out, value);
    EXPECT_EQ(std::string_view(buffer, out.size), digits);
  }
}

TEST(Scan, SinkCountsPastAFullBuffer) {
  for (const auto& program : programs::all) {
    char buffer[2] = {'-', '-'};
    notation::sink out{buffer};
    notation::scan(std::vector<line>{"abc^"}, program.printer, out);
    EXPECT_EQ(out.size, 5u) << program.name;
    EXPECT_EQ(std::string_view(buffer, 2), "ab") << program.name;
  }
}

}  // namespace

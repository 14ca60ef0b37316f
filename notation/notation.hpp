// The quoting notation of the template tables and the one scan that
// expands a table. The scan is constexpr: the programs run it in the
// compiler, the unit tests run it at run time on small fixtures.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace notation {

using line = std::string_view;
using table = std::span<const line>;

namespace directive {
inline constexpr char line_end = '^';
inline constexpr char apostrophe = '#';
inline constexpr char double_quote = '%';
inline constexpr char backslash = '@';
inline constexpr char literal = '/';  // writes its operand as it is
inline constexpr char list = '$';     // list insertion of a table
inline constexpr char count = '&';    // a table's highest index
}  // namespace directive

// Whether ch is a directive that takes the next character as its operand,
// in a table whose $ and & take one where operands is true.
constexpr bool takes_operand(char ch, bool operands) {
  return ch == directive::literal ||
         (operands && (ch == directive::list || ch == directive::count));
}

// Every line end written, by ^ or inside a list, is CR LF.
inline constexpr std::string_view line_end = "\r\n";

// A character of a table: its line j and its column i; i is whole_line
// where a written character stands for a line as a whole.
struct place {
  const line* table = nullptr;  // the table's first line; none if null
  std::size_t j = 0;
  std::size_t i = 0;
};
inline constexpr std::size_t whole_line = static_cast<std::size_t>(-1);

// Where a written character came from: the template character that wrote
// it, and what a list insertion quotes (the line, or its character) or a
// count insertion counts to (its table's last line).
struct origin {
  place by;
  place quotes;
};

// Where a scan writes. It counts every character and stores those that
// fit in the buffer, so a scan into an empty buffer measures the text.
// Given room for them, it records the origin of each stored character too,
// as the scan keeps it in at.
struct sink {
  std::span<char> buffer;
  std::size_t size = 0;
  std::span<origin> origins = {};
  origin at = {};
};

constexpr void put(sink& out, char ch) {
  if (out.size < out.buffer.size()) out.buffer[out.size] = ch;
  if (out.size < out.origins.size()) out.origins[out.size] = out.at;
  ++out.size;
}

constexpr void put(sink& out, std::string_view text) {
  for (const char ch : text) put(out, ch);
}

constexpr void put_decimal(sink& out, unsigned value) {
  if (value >= 10) put_decimal(out, value / 10);
  put(out, static_cast<char>('0' + value % 10));
}

// Count insertion: the highest index of t in decimal.
constexpr void put_count(sink& out, table t) {
  out.at.quotes = {t.data(), t.size() - 1, whole_line};
  put_decimal(out, static_cast<unsigned>(t.size() - 1));
}

// What a printer makes of $ and &; everything else is the same in all.
struct printer {
  bool operands;                       // $ and & take a table operand
  void (*list)(sink&, char operand);   // operand is '\0' without operands
  void (*count)(sink&, char operand);  // only called with operands
};

constexpr void scan(table t, const printer& pr, sink& out) {
  for (std::size_t j = 0; j < t.size(); ++j) {
    const line l = t[j];
    // A directive that wants an operand at the end of a line writes nothing.
    const auto operand = [&](std::size_t& i) { return ++i < l.size(); };
    for (std::size_t i = 0; i < l.size(); ++i) {
      out.at = {{t.data(), j, i}, {}};
      switch (const char ch = l[i]) {
        case directive::line_end: put(out, line_end); break;
        case directive::apostrophe: put(out, '\''); break;
        case directive::double_quote: put(out, '"'); break;
        case directive::backslash: put(out, '\\'); break;
        case directive::literal:
          if (operand(i)) put(out, l[i]);
          break;
        case directive::list:
          if (!pr.operands)
            pr.list(out, '\0');
          else if (operand(i))
            pr.list(out, l[i]);
          break;
        case directive::count:
          if (!pr.operands)
            put(out, ch);
          else if (operand(i))
            pr.count(out, l[i]);
          break;
        default: put(out, ch);
      }
    }
  }
}

constexpr std::size_t length(table t, const printer& pr) {
  sink out;
  scan(t, pr, out);
  return out.size;
}

// The finished text of a table, expanded when the program is built.
template <const auto& t, const printer& pr>
inline constexpr auto text = [] {
  std::array<char, length(t, pr)> a{};
  sink out{a};
  scan(t, pr, out);
  return a;
}();

}  // namespace notation

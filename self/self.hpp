// The table s of self: a C text whose only table is s and whose logic is
// this printer, so the text, compiled and run, writes itself again.
#pragma once

#include <array>
#include <string_view>

#include "check.hpp"
#include "list.hpp"
#include "notation.hpp"

namespace self {

inline constexpr auto s = std::to_array<notation::line>({
    "/#include <stdio.h>^",
    "char *s[]={^$};^",
    "void main(void)^",
    "{ int i,j,n;^",
    "  for (j=0;*s[j]!=NULL;j++)^",
    "    for (i=0;s[j][i]!=NULL;i++)^",
    "      switch (s[j][i])^",
    "      { case #/^#: putchar(#@n#); break;^",
    "        case #/##: putchar(#@##); break;^",
    "        case #/%#: putchar(#@%#); break;^",
    "        case #/@#: putchar(#@@#); break;^",
    "        case #/$#: n=0; do^",
    "                    printf(%@%/%s@%%,s[n]);^",
    "                  while (*s[n++]!=NULL?printf(%,@n%):0); break;^",
    "        case #//#: putchar(s[j][++i]); break;^",
    "        default : putchar(s[j][i]); break;^",
    "      };^",
    "    ;^",
    "  ;^",
    "}",
});

// Here $ takes no operand and always lists s; & is an ordinary character.
static_assert(notation::fail_on_broken_rule<notation::check(s, false)>());

constexpr void list(notation::sink& out, char) { notation::c_list(out, s); }

inline constexpr notation::printer printer{false, list, nullptr};

// Every program's header names these: the table it expands, the tables
// its text lists, and their names, a letter each.
inline constexpr auto& table = s;
inline constexpr notation::table tables[] = {s};
inline constexpr std::string_view names = "s";

}  // namespace self

// The two tables of the pair, compiled into both partners: c is the C
// text that couplet writes, p the Pascal text that couplet-c writes.
#pragma once

#include <array>
#include <string_view>

#include "check.hpp"
#include "notation.hpp"

namespace pair {

// Compiled and run, the C text walks p by the same cases as notation::scan and writes the Pascal
// text, so a change to the notation must reach it too. Its loops over a table stop at the empty
// string that closes each C list; an empty line inside a table would end them early. A slash keeps
// a directive as a plain character: case #/^# comes out as case '^', and %/%d% as "%d".
inline constexpr auto c = std::to_array<notation::line>({
    "/#include <stdio.h>^",
    "int  nc=&c;^",
    "char *c[]={^$c};^",
    "int  np=&p;^",
    "char *p[]={^$p};^",
    "void main(void)^",
    "{ int i,j,n;^",
    "  for (j=0;*p[j]!=NULL;j++)^",
    "    for (i=0;p[j][i]!=NULL;i++)^",
    "      switch (p[j][i])^",
    "      { case #/^#: putchar(#@n#); break;^",
    "        case #/##: putchar(#@##); break;^",
    "        case #/%#: putchar(#@%#); break;^",
    "        case #/@#: putchar(#@@#); break;^",
    "        case #/$#: i++; n=0;^",
    "                  if (p[j][i]==#p#)^",
    "                    do printf(%@#/%s@#%,p[n]);^",
    "                    while (*p[++n]!=NULL?printf(%,@n%):0);^",
    "                  if (p[j][i]==#c#)^",
    "                    do printf(%@#/%s@#%,c[n]);^",
    "                    while (*c[++n]!=NULL?printf(%,@n%):0);^",
    "                  break;^",
    "        case #/&#: i++;^",
    "                  if (p[j][i]==#p#)^",
    "                    printf(%/%d%,np);^",
    "                  if (p[j][i]==#c#)^",
    "                    printf(%/%d%,nc);^",
    "                  break;^",
    "        case #//#: i++;^",
    "        default : putchar(p[j][i]); break;^",
    "      };^",
    "    ;^",
    "  ;^",
    "}",
});
// The number &c writes: 33 for 34 lines, the closing empty string of the C list not counted.
inline constexpr int nc = static_cast<int>(c.size()) - 1;

// The Pascal text walks c from 0 to nc and writes the C text. Each count stands before its array,
// whose bounds use it. Pascal doubles an apostrophe inside a string, so write(####) comes out as
// write('''').
inline constexpr auto p = std::to_array<notation::line>({
    "program Couplet;^",
    "const np=&p;^",
    "const p:array[0..np]of string=(^$p);^",
    "const nc=&c;^",
    "const c:array[0..nc]of string=(^$c);^",
    "var i,j,n:integer;^",
    "begin^",
    "  for j:=0 to nc do^",
    "    for i:=1 to length(c[j]) do^",
    "      case c[j][i] of^",
    "      #/^#: writeln;^",
    "      #/##: write(####);^",
    "      #/%#: write(#%#);^",
    "      #/@#: write(#@#);^",
    "      #/$#: begin^",
    "             inc(i);^",
    "             if (c[j][i]=#c#) then^",
    "               for n:=0 to nc do^",
    "                 writeln(#%#,c[n],#%,#);^",
    "             if (c[j][i]=#p#) then^",
    "               for n:=0 to np do^",
    "                 writeln(#%#,p[n],#%,#);^",
    "             write(#%%#);^",
    "           end;^",
    "      #/&#: begin^",
    "             inc(i);^",
    "             if c[j][i]=#c# then write(nc);^",
    "             if c[j][i]=#p# then write(np);^",
    "           end;^",
    "      #//#: begin^",
    "             inc(i);^",
    "             write(c[j][i]);^",
    "           end;^",
    "      else write(c[j][i]);^",
    "      end;^",
    "end.",
});
inline constexpr int np = static_cast<int>(p.size()) - 1;

// Both texts carry both tables, and the Pascal text holds each line in a
// string, of at most 255 characters.
static_assert(notation::fail_on_broken_rule<notation::check(c, true)>());
// The flag matches the operands field of both printers: a $ or & at the end of a line would expand
// to nothing.
static_assert(notation::fail_on_broken_rule<notation::check(p, true)>());
// Lines are measured unexpanded, as the lists quote them character for character.
static_assert(notation::longest(c) <= 255,
              "a line of c is over 255 characters");
static_assert(notation::longest(p) <= 255,
              "a line of p is over 255 characters");

// Both texts list both tables, each named by its operand.
inline constexpr notation::table tables[] = {c, p};
inline constexpr std::string_view names = "cp";

// The table an operand of $ or & names; any other operand names none.
constexpr notation::table named(char operand) {
  if (operand == 'c') return c;
  if (operand == 'p') return p;
  return {};
}

// For &p this writes 35, as p has 36 lines. An unknown operand writes nothing, and the test for
// empty keeps size() - 1 in put_count from wrapping round.
constexpr void count(notation::sink& out, char operand) {
  if (const notation::table t = named(operand); !t.empty())
    notation::put_count(out, t);
}

}  // namespace pair

/*
 * Writes the Pascal text, expanded at compile time, to standard output.
 */
#include "couplet-c.hpp"

#include "write.hpp"

int main() {
  return notation::write_out(
      notation::text<couplet_c::table, couplet_c::printer>, "couplet-c");
}

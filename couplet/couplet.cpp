/*
 * Writes the C text, expanded at compile time, to standard output.
 */
#include "couplet.hpp"

#include "write.hpp"

int main() {
  return notation::write_out(notation::text<couplet::table, couplet::printer>,
                             "couplet");
}

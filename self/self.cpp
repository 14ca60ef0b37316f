/*
 * Writes the self-reproducing C text, expanded at compile time, to standard output.
 */
#include "self.hpp"

#include "write.hpp"

int main() {
  return notation::write_out(notation::text<self::table, self::printer>,
                             "self");
}

#include "couplet-c.hpp"

#include "write.hpp"

int main() {
  return notation::write_out(notation::text<pair::p, couplet_c::printer>,
                             "couplet-c");
}

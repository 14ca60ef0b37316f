# Each case changes one line of a real table header:
#   bad_table(NAME HEADER FIND REPLACE MESSAGE [LINE])
# and the build must then fail with MESSAGE, and with LINE, naming the
# index of the broken line in its table.
string(REPEAT "x" 256 long)
bad_table(printable self/self.hpp "\"}\"" "\"}\\t\"" "outside 0x20-0x7E" LINE)
bad_table(delete self/self.hpp "\"/#include <stdio.h>^\""
          "\"/#include <stdio.h>^\\x7F\"" "outside 0x20-0x7E" LINE)
bad_table(apostrophe self/self.hpp "\"void main(void)^\"" "\"void main(void)'^\""
          "an apostrophe, a double quote or a backslash" LINE)
bad_table(double_quote pair/pair.hpp "\"end.\"" "\"end\\\".\""
          "an apostrophe, a double quote or a backslash" LINE)
bad_table(backslash pair/pair.hpp "\"begin^\"" "\"begin\\\\^\""
          "an apostrophe, a double quote or a backslash" LINE)
bad_table(empty self/self.hpp "\"void main(void)^\"" "\"\"" "is empty" LINE)
bad_table(empty_first pair/pair.hpp "\"program Couplet;^\"" "\"\"" "is empty" LINE)
bad_table(dangling_literal self/self.hpp "\"}\"" "\"}/\""
          "ends in a directive that takes an operand" LINE)
bad_table(dangling_list pair/pair.hpp "\"end.\"" "\"end.$\""
          "ends in a directive that takes an operand" LINE)
bad_table(dangling_count pair/pair.hpp "\"begin^\"" "\"begin^&\""
          "ends in a directive that takes an operand" LINE)
bad_table(dangling_first pair/pair.hpp "\"/#include <stdio.h>^\""
          "\"/#include <stdio.h>^$\"" "ends in a directive that takes an operand"
          LINE)
bad_table(too_long pair/pair.hpp "\"end.\"" "\"${long}\""
          "a line of p is over 255 characters")
bad_table(too_long_c pair/pair.hpp "\"}\"," "\"${long}\","
          "a line of c is over 255 characters")

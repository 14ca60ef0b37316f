# Usage: cmake -D PROGRAM=FILE.COM -D TEXT=FILE -D MOST=BYTES -P size.cmake
# The .COM program holds its text, and at most MOST bytes more: the code
# that writes it and its messages.
file(SIZE ${PROGRAM} program)
file(SIZE ${TEXT} text)
math(EXPR more "${program} - ${text}")
message("${PROGRAM}: ${program} bytes, its text and ${more} more")
file(READ ${PROGRAM} program_bytes HEX)
file(READ ${TEXT} text_bytes HEX)
string(FIND "${program_bytes}" "${text_bytes}" at)
math(EXPR odd "${at} % 2")
if(at EQUAL -1 OR odd)
  message(FATAL_ERROR "${PROGRAM} does not hold the bytes of ${TEXT}")
endif()
if(more GREATER MOST)
  message(FATAL_ERROR "${PROGRAM} is more than ${MOST} bytes over its text")
endif()

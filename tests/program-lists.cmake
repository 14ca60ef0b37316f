# Usage: cmake -D OUT=FOLDER -P program-lists.cmake
# The lists that cmake/programs.cmake makes of rows, on rows of its own
# written to FOLDER: a text that texts/ holds is checked in, and a loop
# needs its partner's text too.
file(WRITE ${OUT}/rows.cmake [[
couplet_program(self  self.c  c self)
couplet_program(half  self.c  c ghost)
couplet_program(ghost ghost.c c half)
]])
set(PROGRAM_ROWS ${OUT}/rows.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/programs.cmake)
foreach(case "checked_in;self,half" "provable;self")
  list(GET case 0 list)
  list(GET case 1 want)
  string(REPLACE ";" "," got "${${list}}")
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${list} is \"${got}\", not \"${want}\"")
  endif()
endforeach()

# Usage: cmake -D IN=LICENSE -D OUT=copyright -D PACKAGE=name
#              -P copyright.cmake
# Writes LICENSE as a machine-readable Debian copyright file, so that the
# licence has one source. Expat is that format's name for this MIT licence.
cmake_minimum_required(VERSION 3.25)

set(holder "")
set(text "")
file(STRINGS ${IN} lines)
foreach(line IN LISTS lines)
  if(holder STREQUAL "")
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
      set(holder "${CMAKE_MATCH_1}")
    endif()
  elseif(line STREQUAL "")
    string(APPEND text " .\n")
  else()
    string(APPEND text " ${line}\n")
  endif()
endforeach()
if(holder STREQUAL "")
  message(FATAL_ERROR "${IN}: no line \"Copyright (c) YEAR HOLDER\"")
endif()
# The blank line after the notice is not part of the licence text.
string(REGEX REPLACE "^ \\.\n" "" text "${text}")

file(WRITE ${OUT}
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PACKAGE}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  "${text}")

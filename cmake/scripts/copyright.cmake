# Usage: cmake -D IN=LICENSE -D OUT=copyright -D PACKAGE=name
#              -P copyright.cmake
# Writes LICENSE as a machine-readable Debian copyright file, so that the
# licence has one source. Expat is that format's name for this MIT licence.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../licence.cmake)

couplet_licence(${IN})
set(text "")
foreach(line IN LISTS COUPLET_LICENCE)
  if(line STREQUAL "")
    string(APPEND text " .\n")
  else()
    string(APPEND text " ${line}\n")
  endif()
endforeach()

file(WRITE ${OUT}
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PACKAGE}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${COUPLET_YEARS} ${COUPLET_HOLDER}\n"
  "License: Expat\n"
  "${text}")

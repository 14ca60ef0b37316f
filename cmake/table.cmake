# CMake's reading of the project's tables (tools/tools, tools/outcomes,
# cmake/cpus, provers/provers, the tests' tables of cases), by the rules
# of tools/lib/table.py, in its words: comments start with #, blank lines
# are left out, and each other line is a row of fields separated by |,
# with the spaces that align them trimmed. Its header is the comment line
# right before its first row, which names the columns (in small letters,
# a space as _); every row has as many fields, and no two rows share their
# first field. A field is text and nothing else.
#
#   couplet_table(FILE OUT)
#       sets OUT to the rows of FILE, each its fields joined by |, OUT_columns
#       to the names of its columns and OUT_lines to the line of each row;
#       stops configure with one line, FILE:LINE: what is wrong, at a row
#       that breaks a rule
#   couplet_fields(ROW COLUMNS PREFIX)
#       sets PREFIX_COLUMN to each field of ROW, a row of a table whose
#       columns are COLUMNS
#
# A ; or a square bracket would split or join CMake's list items: within
# the rows they are characters of their own, told by COUPLET_SEMICOLON,
# and couplet_fields gives them back.
include_guard(GLOBAL)
cmake_policy(VERSION 3.25)
string(ASCII 1 COUPLET_SEMICOLON)
string(ASCII 2 couplet_open)
string(ASCII 3 couplet_close)

# TEXT as it was: its ; and brackets back.
function(couplet_untable text out)
  string(REPLACE "${COUPLET_SEMICOLON}" ";" text "${text}")
  string(REPLACE "${couplet_open}" "[" text "${text}")
  string(REPLACE "${couplet_close}" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The fields of LINE, split at each |, each trimmed.
function(couplet_split line out)
  string(REPLACE "|" ";" parts "${line}|")
  list(POP_BACK parts)
  set(fields "")
  foreach(part IN LISTS parts)
    string(STRIP "${part}" part)
    list(APPEND fields "${part}")
  endforeach()
  set(${out} "${fields}" PARENT_SCOPE)
endfunction()

function(couplet_table file out)
  # The older form, couplet_table(FILE FIELDS OUT), for a reader that has
  # not moved to the columns' names: the header must name FIELDS columns.
  if(ARGC EQUAL 3)
    set(fields_wanted ${out})
    set(out ${ARGV2})
  endif()
  if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
    message(FATAL_ERROR "${file}: cannot read the table: no such file")
  endif()
  file(READ "${file}" text)
  # A change to the table makes the build configure again.
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endif()
  string(REPLACE ";" "${COUPLET_SEMICOLON}" text "${text}")
  string(REPLACE "[" "${couplet_open}" text "${text}")
  string(REPLACE "]" "${couplet_close}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  set(comment "")
  set(columns "")
  set(rows "")
  set(numbers "")
  set(firsts "")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^#")
      string(SUBSTRING "${line}" 1 -1 comment)
      continue()
    endif()
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "")
      continue()
    endif()
    if(NOT columns)
      if(NOT comment MATCHES "[|]")
        message(FATAL_ERROR "${file}:${number}: no header line (a comment that "
                            "names the columns, separated by |) right before the first row")
      endif()
      couplet_split("${comment}" titles)
      foreach(title IN LISTS titles)
        string(TOLOWER "${title}" title)
        string(REPLACE " " "_" title "${title}")
        list(APPEND columns "${title}")
      endforeach()
      list(LENGTH columns count)
    endif()
    couplet_split("${line}" fields)
    list(LENGTH fields n)
    if(NOT n EQUAL count)
      couplet_untable("${line}" line)
      message(FATAL_ERROR "${file}:${number}: not ${count} fields: ${line}")
    endif()
    list(GET fields 0 first)
    list(FIND firsts "${first}" k)
    if(NOT k EQUAL -1)
      list(GET numbers ${k} before)
      couplet_untable("${line}" line)
      couplet_untable("${first}" first)
      message(FATAL_ERROR "${file}:${number}: a second row of ${first} (the first "
                          "is line ${before}): ${line}")
    endif()
    list(APPEND firsts "${first}")
    list(APPEND numbers ${number})
    list(JOIN fields "|" row)
    list(APPEND rows "${row}")
  endforeach()
  if(fields_wanted AND NOT count EQUAL fields_wanted)
    message(FATAL_ERROR "${file}: its header names ${count} columns, not ${fields_wanted}")
  endif()
  set(${out} "${rows}" PARENT_SCOPE)
  set(${out}_columns "${columns}" PARENT_SCOPE)
  set(${out}_lines "${numbers}" PARENT_SCOPE)
endfunction()

function(couplet_fields row columns prefix)
  string(REPLACE "|" ";" fields "${row}|")
  list(POP_BACK fields)
  foreach(column field IN ZIP_LISTS columns fields)
    couplet_untable("${field}" field)
    set(${prefix}_${column} "${field}" PARENT_SCOPE)
  endforeach()
endfunction()

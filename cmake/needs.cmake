# What a build needs, and the one way it stops without it: one line that
# names the Debian package, taken from tools/tools. Toolchain files read
# this too, before project().
include_guard(GLOBAL)
cmake_path(SET COUPLET_TOOLS NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../tools)
cmake_path(SET COUPLET_PROVERS NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../provers)

# Sets OUT to the rows of the table FILE (tools/tools, cmake/cpus), each
# a row with its FIELDS fields joined by |; stops configure, with the row
# shown, at one that has not as many. CMake reads only the plain fields: a
# ; in a command would split a list, so it reads as a comma here.
function(couplet_table file fields out)
  couplet_rows(${out} ${COUPLET_TOOLS}/table.sh ${file} ${fields})
  set(${out} "${${out}}" PARENT_SCOPE)
endfunction()

# Sets OUT to the rows that the reader READER (table.sh, prover-rows.sh)
# prints, as couplet_table does.
function(couplet_rows out reader)
  execute_process(COMMAND sh ${reader} ${ARGN}
                  OUTPUT_VARIABLE rows ERROR_VARIABLE error
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(STRIP "${error}" error)
    message(FATAL_ERROR "${error}")
  endif()
  string(REPLACE ";" "," rows "${rows}")
  string(STRIP "${rows}" rows)
  string(REPLACE "\n" ";" rows "${rows}")
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# Sets OUT to the Debian package of TOOL, as need.sh --package gives it
# from tools/tools. A tool with no row stops configure: its package is
# named there or nowhere.
function(couplet_package tool out)
  execute_process(COMMAND sh ${COUPLET_TOOLS}/need.sh --package ${tool}
                  OUTPUT_VARIABLE package ERROR_VARIABLE error
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(STRIP "${error}" error)
    message(FATAL_ERROR "${error}")
  endif()
  string(STRIP "${package}" package)
  set(${out} ${package} PARENT_SCOPE)
endfunction()

# The one message: stops configure with "WHAT: install the Debian package
# PACKAGE", and ADVICE after it where given; where PACKAGE is installed,
# installing it is no advice, and the message says so instead.
function(couplet_stop what package)
  execute_process(COMMAND dpkg-query -W "-f=\${Status}" ${package}
                  OUTPUT_VARIABLE state ERROR_QUIET)
  if(state MATCHES "ok installed")
    message(FATAL_ERROR "${what}: the Debian package ${package} is installed, "
                        "but does not bring it here")
  endif()
  message(FATAL_ERROR "${what}: install the Debian package ${package}${ARGN}")
endfunction()

# Sets VAR to the command TOOL found on PATH, or to TOOL where it is a file
# that exists (an absolute path); otherwise stops configure with
# "WHO needs TOOL: install the Debian package PACKAGE" (where PACKAGE is
# installed already, that it does not bring TOOL), the package given
# after WHO where another table names it (cmake/cpus), else that of tools/tools.
function(couplet_need var tool who)
  if(IS_ABSOLUTE "${tool}")
    set(found "${tool}")
    if(NOT EXISTS "${tool}")
      set(found "")
    endif()
  else()
    find_program(found "${tool}" NO_CACHE)
  endif()
  if(NOT found)
    if(ARGC GREATER 3)
      set(package ${ARGV3})
    else()
      couplet_package(${tool} package)
    endif()
    couplet_stop("${who} needs ${tool}" ${package})
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

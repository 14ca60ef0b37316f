# What a build needs, and the one way it stops without it: one line that
# names the Debian package, taken from tools/tools. Toolchain files read
# this too, before project().
include_guard(GLOBAL)
cmake_path(SET COUPLET_TOOLS NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../tools)
cmake_path(SET COUPLET_PROVERS NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../provers)
include(${CMAKE_CURRENT_LIST_DIR}/table.cmake)

# Sets OUT to the Debian package of TOOL, from the first row of
# tools/tools that matches it (tools/lib/packages.py's rule): a * of the
# row's tool matches any characters, and in its package stands for what
# they were. A tool with no row stops configure: its package is named
# there or nowhere.
function(couplet_package tool out)
  couplet_table(${COUPLET_TOOLS}/tools rows)
  foreach(row IN LISTS rows)
    couplet_fields("${row}" "${rows_columns}" row)
    string(FIND "${row_tool}" "*" star)
    if(star EQUAL -1)
      if(row_tool STREQUAL tool)
        set(${out} "${row_package}" PARENT_SCOPE)
        return()
      endif()
      continue()
    endif()
    string(SUBSTRING "${row_tool}" 0 ${star} head)
    math(EXPR after "${star} + 1")
    string(SUBSTRING "${row_tool}" ${after} -1 tail)
    string(LENGTH "${head}" h)
    string(LENGTH "${tail}" t)
    string(LENGTH "${tool}" n)
    math(EXPR middle "${n} - ${h} - ${t}")
    if(middle LESS 0)
      continue()
    endif()
    string(SUBSTRING "${tool}" 0 ${h} start)
    math(EXPR at "${n} - ${t}")
    string(SUBSTRING "${tool}" ${at} -1 end)
    if(start STREQUAL head AND end STREQUAL tail)
      string(SUBSTRING "${tool}" ${h} ${middle} matched)
      string(FIND "${row_package}" "*" star)
      set(package "${row_package}")
      if(NOT star EQUAL -1)
        string(SUBSTRING "${row_package}" 0 ${star} before)
        math(EXPR after "${star} + 1")
        string(SUBSTRING "${row_package}" ${after} -1 rest)
        set(package "${before}${matched}${rest}")
      endif()
      set(${out} "${package}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${COUPLET_TOOLS}/tools has no row for ${tool}: add it "
                      "with its Debian package")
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
    # A variable of the caller's of that name is no finding.
    unset(found)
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

# Copies the sources, breaks one table line as case CASE says, and
# expects the compiler to refuse the result with the case's message and,
# where the case asks for it, the index of the broken line in its table.
include(${SOURCE}/cmake/programs.cmake)
function(bad_table name header find replace message)
  if(NOT name STREQUAL CASE)
    return()
  endif()
  set(dir ${OUT}/${name})
  file(REMOVE_RECURSE ${dir})
  foreach(part notation pair ${programs})
    file(COPY ${SOURCE}/${part} DESTINATION ${dir})
  endforeach()
  file(READ ${dir}/${header} text)
  string(FIND "${text}" "${find}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${header} does not hold ${find}")
  endif()
  # The index: the lines from the opening of the table to the broken one.
  string(SUBSTRING "${text}" 0 ${at} before)
  string(FIND "${before}" "to_array<notation::line>({" open REVERSE)
  string(SUBSTRING "${before}" ${open} -1 before)
  string(REGEX MATCHALL "\n" ends "${before}")
  list(LENGTH ends index)
  math(EXPR index "${index} - 1")
  string(REPLACE "${find}" "${replace}" text "${text}")
  file(WRITE ${dir}/${header} "${text}")
  # The programs that compile the header: its own, or those that include
  # it (the pair's).
  get_filename_component(folder ${header} DIRECTORY)
  get_filename_component(file ${header} NAME)
  set(compiled "")
  foreach(program IN LISTS programs)
    file(STRINGS ${dir}/${program}/${program}.hpp includes
         REGEX "^#include [<\"]${file}[>\"]$")
    if(folder STREQUAL program OR includes)
      list(APPEND compiled ${dir}/${program}/${program}.cpp)
    endif()
  endforeach()
  if(NOT compiled)
    message(FATAL_ERROR "no program compiles ${header}")
  endif()
  set(errors "")
  foreach(source IN LISTS compiled)
    execute_process(
      COMMAND ${CXX} -std=c++20 -fsyntax-only -I${dir}/notation -I${dir}/pair
              -I${SOURCE}/platform/posix ${source}
      RESULT_VARIABLE failed ERROR_VARIABLE more OUTPUT_VARIABLE more)
    if(failed EQUAL 0)
      message(FATAL_ERROR "the broken table compiled: ${source}")
    endif()
    string(APPEND errors "${more}")
  endforeach()
  string(FIND "${errors}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the build failed without naming the rule "
                        "\"${message}\":\n${errors}")
  endif()
  # Both g++ and clang++ show the finding as {RULE, LINE} where the check
  # is instantiated.
  if(ARGC GREATER 5)
    string(FIND "${errors}" ", ${index}}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the build failed without naming line ${index}:\n"
                          "${errors}")
    endif()
  endif()
  set(found TRUE PARENT_SCOPE)
endfunction()

set(found FALSE)
include(${CMAKE_CURRENT_LIST_DIR}/cases.cmake)
if(NOT found)
  message(FATAL_ERROR "no case ${CASE}")
endif()

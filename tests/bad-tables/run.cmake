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
  get_filename_component(program ${header} DIRECTORY)
  if(program STREQUAL "pair")
    set(program couplet)
  endif()
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${dir}/notation -I${dir}/pair
            -I${SOURCE}/platform/posix ${dir}/${program}/${program}.cpp
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE errors)
  if(status EQUAL 0)
    message(FATAL_ERROR "the broken table compiled")
  endif()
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

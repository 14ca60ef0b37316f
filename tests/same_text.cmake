# Runs PROGRAM (with RUNNER, an emulator, if set) into OUT and compares the
# bytes with EXPECTED; within LIMIT seconds, where that is set.
set(limit "")
if(LIMIT)
  set(limit TIMEOUT ${LIMIT})
endif()
execute_process(COMMAND ${RUNNER} ${PROGRAM} OUTPUT_FILE ${OUT} ERROR_VARIABLE errors
                RESULT_VARIABLE status ${limit})
if(status MATCHES "timeout")
  message(FATAL_ERROR "${PROGRAM} did not end within ${LIMIT} s")
elseif(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} ended with ${status}: ${errors}")
endif()
# A new program's text is checked in from what it writes.
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "there is no ${EXPECTED}: if ${OUT}, which "
          "${PROGRAM} wrote, is its text, check it in there")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED}
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${OUT} differs from ${EXPECTED}")
endif()

# Runs each program and keeps its text in OUT, then compiles each text with
# every prover of its language and tells whether the loop closes.
include(${CMAKE_CURRENT_LIST_DIR}/../programs.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../provers.cmake)
foreach(program text IN ZIP_LISTS programs texts)
  execute_process(COMMAND ${${program}} OUTPUT_FILE ${OUT}/${text}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${${program}} failed: ${status}")
  endif()
  message(STATUS "wrote ${OUT}/${text}")
endforeach()

set(ENV{PROVER_CACHE} ${OUT}/loops/cache)
message("")
message("text          prover             result")
message("------------  -----------------  ----------------")
foreach(text language partner IN ZIP_LISTS texts languages partners)
  list(FIND programs ${partner} k)
  list(GET texts ${k} expected)
  foreach(prover IN LISTS provers_${language})
    execute_process(
      COMMAND sh ${COUPLET_TOOLS}/close-loop.sh ${prover}
              ${OUT}/${text} ${OUT}/${expected} ${OUT}/loops/${text}.${prover}
      OUTPUT_VARIABLE report ERROR_VARIABLE report)
    # The report's first line starts with the outcome's word.
    string(REGEX MATCH "^[^:\n]*" result "${report}")
    string(SUBSTRING "${text}            " 0 12 t)
    string(SUBSTRING "${prover}                 " 0 17 c)
    message("${t}  ${c}  ${result}")
  endforeach()
endforeach()
message("")
message("Each text compiled and run by hand: see README.md.")

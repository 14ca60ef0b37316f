# The programs themselves, in every build: run where they were built, or
# under the emulator of a cross build.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # need.sh names the emulator's package and skips, or fails in CI.
  add_test(NAME programs COMMAND ${tools}/need.sh ${COUPLET_EMULATOR})
  set_tests_properties(programs PROPERTIES SKIP_RETURN_CODE 77)
  return()
endif()
set(runner "${CMAKE_CROSSCOMPILING_EMULATOR}")
# Preloaded to make writes to standard output return 0; a static program
# cannot have it.
if(NOT COUPLET_STATIC)
  add_library(zero_write MODULE zero_write.cpp)
  set(zero_write $<TARGET_FILE:zero_write>)
endif()
foreach(program text size IN ZIP_LISTS programs texts sizes)
  # The program writes exactly its checked-in text.
  add_test(NAME text.${program}
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${program}>
            "-D RUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -D EXPECTED=${PROJECT_SOURCE_DIR}/texts/${text}
            -D OUT=${CMAKE_CURRENT_BINARY_DIR}/${text}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/same_text.cmake)
  set_tests_properties(text.${program} PROPERTIES FIXTURES_SETUP ${program})
  # A text not yet checked in has this test alone, which says to check it
  # in: the others would fail for want of it.
  if(NOT program IN_LIST checked_in)
    continue()
  endif()
  if(WIN32)
    # Under wine the write faults come out as other errors: only the bytes
    # are checked there, one program at a time in the one wine prefix.
    set_tests_properties(text.${program} PROPERTIES RESOURCE_LOCK wine)
    continue()
  endif()
  add_test(NAME output_faults.${program}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/output_faults.sh
            $<TARGET_FILE:${program}> ${program}
            ${PROJECT_SOURCE_DIR}/texts/${text} ${zero_write})
  set_tests_properties(output_faults.${program} PROPERTIES
                       ENVIRONMENT "RUNNER=${runner}")
  # valgrind cannot run a program built with the address sanitizer, and
  # strace would count the emulator's calls.
  if(NOT COUPLET_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME counts.${program}
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/counts.sh
              $<TARGET_FILE:${program}> ${size}
              $<IF:$<BOOL:${COUPLET_STATIC}>,static,dynamic>)
    set_tests_properties(counts.${program} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endforeach()

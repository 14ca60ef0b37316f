# The programs' own tests, in every build, one definition for all: each
# program writes exactly its checked-in text (text.NAME); once that is in,
# it reports each write that fails (output_faults.NAME), and where its
# platform has them, its .COM file is its text and little more
# (size.NAME, on DOS) and it writes the text in one call with nothing on
# the heap (counts.NAME, natively), or under qemu-user, where it calls no
# library, makes that call and exit_group alone (calls.NAME). What a
# platform runs, and how, is chosen here first: each check's command, in
# which @file@ stands for the program's file, @program@ for its name,
# @expected@ for its text in texts/, @text@ for that text's name and
# @size@ for its size.
# A program ends in well under a second, under qemu-user too: one that
# has not ended in COUPLET_RUN_LIMIT seconds hangs, and its test stops
# it and fails. Wine's and DOSBox's runners bound their own runs, wine's
# start-up first.
set(COUPLET_RUN_LIMIT 60)
if(WIN32 OR COUPLET_PLATFORM STREQUAL "dos")
  set(COUPLET_RUN_LIMIT "")
endif()

function(couplet_program_tests)
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  set(text_properties "")
  if(COUPLET_PLATFORM STREQUAL "dos")
    # Run in DOSBox, whose shell puts standard output on a file; ERRTO.COM
    # points standard error at one.
    set(checks output_faults size)
    set(text_test ${here}/dos/text.sh @file@ @expected@ ${out}/text/@program@)
    set(output_faults_test ${here}/dos/output_faults.sh @file@ @program@
        @expected@ $<TARGET_FILE:errto> ${out}/faults/@program@)
    set(size_test ${CMAKE_COMMAND} -D PROGRAM=@file@ -D TEXT=@expected@
        -D MOST=512 -P ${here}/dos/size.cmake)
  else()
    # Run where they were built, or under the emulator of a cross build.
    if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
      # need.py names the emulator's package and skips, or fails in CI.
      add_test(NAME programs COMMAND ${tools}/need.py ${COUPLET_EMULATOR})
      set_tests_properties(programs PROPERTIES SKIP_RETURN_CODE 77)
      return()
    endif()
    set(text_test ${CMAKE_COMMAND} -D PROGRAM=@file@
        "-D RUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}" -D EXPECTED=@expected@
        -D OUT=${out}/@text@ -D LIMIT=${COUPLET_RUN_LIMIT}
        -P ${here}/same_text.cmake)
    if(WIN32)
      # Under wine the write faults come out as other errors: only the bytes
      # are checked there, one program at a time in the one wine prefix.
      set(checks "")
      set(text_properties RESOURCE_LOCK wine)
    elseif(COUPLET_SANITIZE OR CMAKE_CROSSCOMPILING)
      # valgrind cannot run a program built with the address sanitizer, and
      # strace would count the emulator's calls: qemu's -strace tells those
      # of the program, which are two where it calls no library.
      set(checks output_faults)
      if(CMAKE_CROSSCOMPILING AND COUPLET_PLATFORM STREQUAL "linux")
        list(APPEND checks calls)
      endif()
    else()
      set(checks output_faults counts)
    endif()
    # Preloaded to make writes to standard output return 0; a static program
    # cannot have it, nor one that calls no library (platform/linux). It is
    # built wherever it can be, for the lint, which reads its flags.
    set(linked dynamic)
    if(COUPLET_STATIC OR COUPLET_PLATFORM STREQUAL "linux")
      set(linked static)
    endif()
    set(zero_write "")
    if(NOT COUPLET_STATIC)
      add_library(zero_write MODULE zero_write.cpp)
    endif()
    if(linked STREQUAL "dynamic")
      set(zero_write $<TARGET_FILE:zero_write>)
    endif()
    set(output_faults_test ${here}/output_faults.sh @file@ @program@ @expected@
        ${zero_write})
    set(output_faults_environment RUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}
        LIMIT=${COUPLET_RUN_LIMIT})
    # Stops a program in its write, which must go on; it reads the
    # program's system calls, which under an emulator are the emulator's.
    if(NOT CMAKE_CROSSCOMPILING)
      add_executable(stopped_write stopped_write.cpp)
      list(APPEND output_faults_environment
           STOPPED_WRITE=$<TARGET_FILE:stopped_write>)
    endif()
    set(counts_test ${here}/counts.sh @file@ @size@ ${linked})
    set(calls_test ${here}/calls.sh @file@ @size@)
    set(calls_environment RUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}
        LIMIT=${COUPLET_RUN_LIMIT})
  endif()

  # A text not yet checked in has its text test alone, which says to check
  # it in: the others would fail for want of it. The loops read what the
  # text test wrote.
  foreach(program text size IN ZIP_LISTS programs texts sizes)
    set(file $<TARGET_FILE:${program}>)
    set(expected ${PROJECT_SOURCE_DIR}/texts/${text})
    set(program_checks text)
    if(program IN_LIST checked_in)
      list(APPEND program_checks ${checks})
    endif()
    foreach(check IN LISTS program_checks)
      string(CONFIGURE "${${check}_test}" command @ONLY)
      add_test(NAME ${check}.${program} COMMAND ${command})
      set_tests_properties(${check}.${program} PROPERTIES SKIP_RETURN_CODE 77
                           ${${check}_properties})
      set_property(TEST ${check}.${program} PROPERTY ENVIRONMENT
                   ${${check}_environment})
    endforeach()
    set_tests_properties(text.${program} PROPERTIES FIXTURES_SETUP ${program})
  endforeach()
endfunction()
couplet_program_tests()

# A program that calls no library (platform/linux): each error has the C
# library's text, or its number (reasons); and a call of the library,
# which is not linked, fails the link (library_call).
if(COUPLET_PLATFORM STREQUAL "linux")
  add_executable(reasons reasons.cpp)
  target_link_libraries(reasons PRIVATE platform)
  if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME reasons
      COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:reasons>)
  endif()
  add_executable(library_call EXCLUDE_FROM_ALL library_call.cpp)
  target_link_libraries(library_call PRIVATE platform)
  platform_program(library_call)
  add_test(NAME library_call
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target library_call)
  set_tests_properties(library_call PROPERTIES
    PASS_REGULAR_EXPRESSION "undefined reference to `strerror'")
endif()


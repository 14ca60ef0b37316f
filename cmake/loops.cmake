# The loop checks, the test workflow's and the demo's rows alike, and CTest
# runs them: each written text, compiled and run by each prover of its
# language, writes the text of the program it stands for (self's itself,
# couplet's that of couplet-c, couplet-c's that of couplet).
#
#   couplet_loop_rows(PROGRAM...)
#       sets loop_rows to a list of PROGRAM|PROVER|TEXT|EXPECTED, a row
#       each: the texts of the PROGRAMs in that order, each with the
#       provers of its language in the table's, and loop_setups to the
#       provers of those rows that have a set-up
#   couplet_loop_row(ROW)
#       sets program, prover, text and expected to the fields of ROW, a
#       row of loop_rows
#   couplet_loops(TEXTS WORK CACHE PROGRAM...)
#       a test loop.PROGRAM.PROVER for each row, label loop:
#       tools/close-loop.py of TEXTS/TEXT against TEXTS/EXPECTED in the
#       folder WORK/TEXT.PROVER, its report kept in WORK/TEXT.PROVER.log
#       (tools/report.py); and a test setup.PROVER for each set-up, in
#       WORK/setup.PROVER, the fixture of its rows, which starts first;
#       where it made it, its rows skip the set-up of their own
#       (PROVER_SET_UP names its report).
#       A row also needs the fixtures PROGRAM and its partner, where a
#       test makes them (the texts' own tests do). Where CTest is given
#       the resources it may hand out (--resource-spec-file), each row
#       takes a slot of the resource rows, and a set-up none: so the
#       set-ups run beside as many rows as there are slots. The set-ups
#       build into the folder CACHE.
#
# It reads the lists of cmake/programs.cmake, and the prover table
# prover_table, by default provers/provers, which it gives the checks too:
# provers_c and provers_pascal name the provers of each language, and
# prover_setup_NAME is the set-up of the prover NAME, or -. Its rows are
# checked by the rules of tools/lib/provers.py, in its words; a row whose
# name holds {arch} is a prover of each CPU of cmake/cpus but the build
# machine's, in their order, named for it (the rest of the row, its GNU
# names, is the checker's to fill in). Only what proves the texts reads
# the table, so a broken row stops nothing else.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/needs.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cpu.cmake)
if(NOT prover_table)
  set(prover_table ${COUPLET_PROVERS}/provers)
endif()
couplet_table(${prover_table} rows)
set(columns name language packages setup compile run compare versions)
if(rows AND NOT rows_columns STREQUAL columns)
  list(JOIN columns " | " want)
  list(JOIN rows_columns " | " have)
  message(FATAL_ERROR "${prover_table}: the columns are ${want}, not ${have}")
endif()
set(provers_c "")
set(provers_pascal "")
set(names "")
set(cpus "")
foreach(row line IN ZIP_LISTS rows rows_lines)
  couplet_fields("${row}" "${rows_columns}" prover)
  set(where "${prover_table}:${line}")
  string(FIND "${prover_name}" ";" semicolon)
  if(NOT semicolon EQUAL -1)
    message(FATAL_ERROR "${where}: a prover's name holds no ;: ${prover_name}")
  endif()
  string(REPLACE "{arch}" "arch" plain "${prover_name}")
  if(NOT plain MATCHES "^[A-Za-z0-9_+][A-Za-z0-9._+-]*$")
    message(FATAL_ERROR "${where}: a prover's name is letters, digits, ., _, + "
                        "and -, not first a - or a .: ${prover_name}")
  endif()
  if(NOT prover_language MATCHES "^(c|pascal)$"
     OR NOT prover_compare MATCHES "^(exact|lf)$")
    message(FATAL_ERROR "${where}: ${prover_name}: the language is c or "
                        "pascal, the comparison exact or lf")
  endif()
  # NAME|SET-UP of each prover the row makes, its ; kept from the list.
  string(REPLACE ";" "${COUPLET_SEMICOLON}" prover_setup "${prover_setup}")
  set(made "${prover_name}|${prover_setup}")
  if(prover_name MATCHES "{arch}")
    if(NOT cpus)
      couplet_cross_cpus(cpus native)
    endif()
    set(made "")
    foreach(cpu IN LISTS cpus)
      string(REPLACE "{arch}" "${cpu}" one "${prover_name}|${prover_setup}")
      list(APPEND made "${one}")
    endforeach()
  endif()
  foreach(one IN LISTS made)
    string(REGEX REPLACE "[|].*" "" name "${one}")
    if(name IN_LIST names)
      message(FATAL_ERROR "${prover_table}: a second prover ${name}, made for "
                          "a CPU of cmake/cpus")
    endif()
    list(APPEND names ${name})
    list(APPEND provers_${prover_language} ${name})
    string(REGEX REPLACE "^[^|]*[|]" "" setup "${one}")
    couplet_untable("${setup}" prover_setup_${name})
  endforeach()
endforeach()

function(couplet_loop_rows)
  set(rows "")
  set(setups "")
  foreach(program IN LISTS ARGN)
    list(FIND programs ${program} k)
    list(GET texts ${k} text)
    list(GET languages ${k} language)
    list(GET partners ${k} partner)
    list(FIND programs ${partner} k)
    list(GET texts ${k} expected)
    foreach(prover IN LISTS provers_${language})
      list(APPEND rows "${program}|${prover}|${text}|${expected}")
      if(NOT prover_setup_${prover} STREQUAL "-")
        list(APPEND setups ${prover})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES setups)
  set(loop_rows "${rows}" PARENT_SCOPE)
  set(loop_setups "${setups}" PARENT_SCOPE)
endfunction()

macro(couplet_loop_row row)
  string(REPLACE "|" ";" couplet_fields_of_row "${row}")
  list(GET couplet_fields_of_row 0 program)
  list(GET couplet_fields_of_row 1 prover)
  list(GET couplet_fields_of_row 2 text)
  list(GET couplet_fields_of_row 3 expected)
endmacro()

function(couplet_loops texts_dir work cache)
  couplet_loop_rows(${ARGN})
  set(tools ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools)
  # A prover that is not installed is a skip, CTest's as the checker's.
  couplet_table(${tools}/outcomes outcomes)
  foreach(outcome IN LISTS outcomes)
    couplet_fields("${outcome}" "${outcomes_columns}" outcome)
    if(outcome_word STREQUAL "not installed")
      set(skip ${outcome_status})
    endif()
  endforeach()
  set(environment PROVER_CACHE=${cache} PROVER_TABLE=${prover_table})
  foreach(prover IN LISTS loop_setups)
    add_test(NAME setup.${prover}
      COMMAND ${tools}/report.py ${work}/setup.${prover}.log
              ${tools}/close-loop.py --setup ${prover} ${work}/setup.${prover})
    # Its high cost starts it first.
    set_tests_properties(setup.${prover} PROPERTIES SKIP_RETURN_CODE ${skip}
      FIXTURES_SETUP setup.${prover} COST 1000 LABELS loop
      ENVIRONMENT "${environment}")
  endforeach()
  foreach(row IN LISTS loop_rows)
    couplet_loop_row("${row}")
    list(FIND programs ${program} k)
    list(GET partners ${k} partner)
    set(name loop.${program}.${prover})
    add_test(NAME ${name}
      COMMAND ${tools}/report.py ${work}/${text}.${prover}.log
              ${tools}/close-loop.py ${prover} ${texts_dir}/${text}
              ${texts_dir}/${expected} ${work}/${text}.${prover})
    set(needs ${program} ${partner})
    set(row_environment ${environment})
    if(prover IN_LIST loop_setups)
      # Its set-up's test has made it: the row need not look again.
      list(APPEND needs setup.${prover})
      list(APPEND row_environment PROVER_SET_UP=${work}/setup.${prover}.log)
    endif()
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${skip}
      FIXTURES_REQUIRED "${needs}" RESOURCE_GROUPS rows:1 LABELS loop
      ENVIRONMENT "${row_environment}")
  endforeach()
endfunction()

# Run as
#   cmake [-D prover_table=FILE] -P cmake/loops.cmake
# it prints the rows of every program, a row a line, as couplet_loop_rows
# makes them: PROGRAM|PROVER|TEXT|EXPECTED.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/programs.cmake)
  couplet_loop_rows(${programs})
  foreach(row IN LISTS loop_rows)
    execute_process(COMMAND echo ${row})
  endforeach()
endif()

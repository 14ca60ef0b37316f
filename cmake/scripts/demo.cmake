# Runs each program and keeps its text in OUT, then compiles each text with
# every prover of its language and tells whether the loop closes. The rows
# run at once, by tools/rows.sh, as many at a time as there are cores (or
# PROVER_JOBS), each prover's one-off set-up first; the table shows them
# in its own order. Each row's report is kept in OUT/loops/TEXT.PROVER.log,
# and what it ran in OUT/loops/TEXT.PROVER/. Fails when a loop
# does not close, or the check could not be made, naming the outcomes and
# showing the first lines of each failing row's report; a prover that is
# not installed is no failure, but with CI=true, where close-loop.sh fails
# it. PROVER_TABLE, as for close-loop.sh, gives another prover table.
cmake_minimum_required(VERSION 3.25)
if(DEFINED ENV{PROVER_TABLE})
  set(prover_table $ENV{PROVER_TABLE})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../programs.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../provers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/record.cmake)
foreach(program text IN ZIP_LISTS programs texts)
  execute_process(COMMAND ${${program}} OUTPUT_FILE ${OUT}/${text}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${${program}} failed: ${status}")
  endif()
  message(STATUS "wrote ${OUT}/${text}")
endforeach()

set(ENV{PROVER_CACHE} ${OUT}/loops/cache)
file(MAKE_DIRECTORY ${OUT}/loops)
# The outcomes of close-loop.sh in the order they are counted. A report
# that starts with none of them is the checker's own error (on its
# standard error, which is kept with the report): the check was not made.
set(outcomes closed differs "does not compile" "run failed" "not installed"
    error)
# The rows, and the set-ups that rows of theirs wait for. A report left
# from a run before is no row's outcome: each goes first.
set(setup_args "")
set(row_args "")
set(setups 0)
foreach(text language partner IN ZIP_LISTS texts languages partners)
  list(FIND programs ${partner} k)
  list(GET texts ${k} expected)
  foreach(prover IN LISTS provers_${language})
    if(NOT prover_setup_${prover} STREQUAL "-"
       AND NOT DEFINED set_up_${prover})
      set(set_up_${prover} yes)
      math(EXPR setups "${setups} + 1")
      list(APPEND setup_args --setup ${prover} ${OUT}/loops/setup.${prover}
           ${OUT}/loops/setup.${prover}.log)
    endif()
    set(work ${OUT}/loops/${text}.${prover})
    file(REMOVE ${work}.log)
    list(APPEND row_args ${prover} ${OUT}/${text} ${OUT}/${expected} ${work}
         ${work}.log)
  endforeach()
endforeach()
# Its standard error, how far it has got, is the user's.
execute_process(COMMAND sh ${COUPLET_TOOLS}/rows.sh ${setup_args} ${row_args}
                OUTPUT_VARIABLE statuses RESULT_VARIABLE status)
string(REGEX MATCHALL "[^\n]+" statuses "${statuses}")
list(LENGTH statuses ended)
list(LENGTH row_args checks)
math(EXPR checks "${checks} / 5 + ${setups}")
if(NOT status EQUAL 0 OR NOT ended EQUAL checks)
  message(FATAL_ERROR "${COUPLET_TOOLS}/rows.sh ended with status ${status} "
                      "and ${ended} of ${checks} outcomes: the rows were "
                      "not all checked")
endif()
if(setups GREATER 0)
  list(SUBLIST statuses ${setups} -1 statuses)
endif()

set(failed 0)
set(failures "")
set(missing "")
set(rows 0)
# Beside each outcome, what proved it: each tool's Debian package and its
# version, as the row's report names them.
couplet_record_begin()
message("")
message("text          prover             result            proved by")
message("------------  -----------------  ----------------  ---------")
foreach(text language IN ZIP_LISTS texts languages)
  foreach(prover IN LISTS provers_${language})
    # The row's status, and its report, with its standard error.
    list(GET statuses ${rows} status)
    set(report "")
    if(EXISTS ${OUT}/loops/${text}.${prover}.log)
      file(READ ${OUT}/loops/${text}.${prover}.log report)
    endif()
    # The report's first line starts with the outcome's word.
    string(REGEX MATCH "^[^:\n]*" result "${report}")
    if(NOT result IN_LIST outcomes)
      set(result error)
    endif()
    string(MAKE_C_IDENTIFIER "${result}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
    math(EXPR rows "${rows} + 1")
    # A row that fails: its outcome counted apart, and its report's first
    # lines, indented, under its text and prover. Each line starts with a
    # space, so that message() shows them as they are.
    if(NOT status MATCHES "^(0|77)$"
       OR NOT result MATCHES "^(closed|not installed)$")
      math(EXPR failed "${failed} + 1")
      if(NOT DEFINED failed_${key})
        set(failed_${key} 0)
      endif()
      math(EXPR failed_${key} "${failed_${key}} + 1")
      string(REGEX MATCH "^[^\n]*(\n[^\n]*)?(\n[^\n]*)?" head "${report}")
      string(REGEX REPLACE "\n+$" "" head "${head}")
      if(head STREQUAL "")
        set(head "(no report, status ${status})")
      endif()
      string(REPLACE "\n" "\n     " head "${head}")
      string(APPEND failures "\n ${text}  ${prover}:\n     ${head}")
    endif()
    # A prover that is missing: its packages, from the report's last words.
    set(shown "${result}")
    if(result STREQUAL "not installed"
       AND report MATCHES "\\(Debian packages? ([^)]*)\\)")
      set(packages "${CMAKE_MATCH_1}")
      set(shown "${result} (${packages})")
      string(REPLACE " " ";" packages "${packages}")
      list(APPEND missing ${packages})
    endif()
    string(SUBSTRING "${text}            " 0 12 t)
    string(SUBSTRING "${prover}                 " 0 17 c)
    couplet_versions(versions "${report}")
    if(versions STREQUAL "")
      message("${t}  ${c}  ${shown}")
    else()
      string(LENGTH "${shown}" width)
      if(width LESS 16)
        string(SUBSTRING "${shown}                " 0 16 shown)
      endif()
      message("${t}  ${c}  ${shown}  ${versions}")
    endif()
    couplet_record_row(${OUT}/${text} ${prover} "${report}" "${result}")
  endforeach()
endforeach()

set(counts "")
foreach(result IN LISTS outcomes)
  string(MAKE_C_IDENTIFIER "${result}" key)
  if(DEFINED count_${key})
    list(APPEND counts "${result} ${count_${key}}")
  endif()
endforeach()
list(JOIN counts ", " counts)
couplet_record_end(${OUT}/record.json)
message("")
message("${rows} rows: ${counts}; each row's report is in ${OUT}/loops/, as TEXT.PROVER.log")
message("The record of this run, as JSON: ${OUT}/record.json")
# A prover's row names all its packages; the line, only those not there.
set(absent "")
foreach(package IN LISTS missing)
  execute_process(COMMAND dpkg-query -W "-f=\${Status}" ${package}
                  OUTPUT_VARIABLE state ERROR_QUIET)
  if(NOT state MATCHES "ok installed")
    list(APPEND absent ${package})
  endif()
endforeach()
set(missing ${absent})
if(missing)
  list(REMOVE_DUPLICATES missing)
  list(SORT missing)
  list(JOIN missing " " missing)
  # root needs no sudo, and a user without it asks root.
  execute_process(COMMAND sh -c [[
    if [ "$(id -u)" = 0 ]; then echo root
    elif command -v sudo >/dev/null 2>&1; then echo sudo
    fi]] OUTPUT_VARIABLE who OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(who STREQUAL "root")
    message("To install what is missing: apt-get install ${missing}")
  elseif(who STREQUAL "sudo")
    message("To install what is missing: sudo apt-get install ${missing}")
  else()
    message("To install what is missing, as root: apt-get install ${missing}")
  endif()
endif()
if(failed)
  set(counts "")
  foreach(result IN LISTS outcomes)
    string(MAKE_C_IDENTIFIER "${result}" key)
    if(DEFINED failed_${key})
      list(APPEND counts "${result} ${failed_${key}}")
    endif()
  endforeach()
  list(JOIN counts ", " counts)
  message(FATAL_ERROR " ${failed} of ${rows} rows failed: ${counts}${failures}")
endif()
message("Each text compiled and run by hand: see doc/provers.md.")

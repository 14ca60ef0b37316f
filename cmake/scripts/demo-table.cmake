# Usage: cmake -D OUT=DIR [-D PROGRAM_ROWS=FILE] [-D prover_table=FILE]
#              -P demo-table.cmake
# The end of the demo (tools/prove.sh), once CTest has run its rows in
# OUT/loops: shows each row's outcome, read from its report
# OUT/loops/TEXT.PROVER.log, with what proved it; counts the outcomes in the
# order of tools/outcomes; writes the record OUT/record.json; and gives
# the line that installs the provers that are missing. A row fails when
# CTest says so (with CI=true a prover that is not installed fails too);
# then the demo fails, naming the outcomes and showing the first lines of
# each failing row's report. A row with no report, an empty one or one
# that starts with no outcome of a row is the checker's error: its report
# says how it ended, from CTest, or that its set-up failed.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../programs.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../loops.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/record.cmake)
set(loops ${OUT}/loops)

# The outcomes that a row can end with, in their order.
couplet_table(${COUPLET_TOOLS}/outcomes 6 table)
set(outcomes "")
foreach(row IN LISTS table)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 word)
  list(GET row 3 can_end)
  if(can_end STREQUAL "yes")
    list(APPEND outcomes "${word}")
  endif()
endforeach()

# CTest's verdict of each test: Passed, ***Skipped, ***Failed, ***Not Run
# and so on, as its line of the test ends.
file(STRINGS ${loops}/ctest.log lines REGEX "^ *[0-9]+/[0-9]+ +Test +#[0-9]+: ")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.*#[0-9]+: ([^ ]+).*$" "\\1" test "${line}")
  string(REGEX REPLACE "^.*#[0-9]+: [^ ]+ [ .]*(.*[^ ]) +[0-9.]+ sec$" "\\1"
         verdict_${test} "${line}")
endforeach()

# A report, or the words that stand for the one a row does not have.
function(couplet_report out text prover)
  set(file ${loops}/${text}.${prover}.log)
  set(report "")
  if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
    file(READ ${file} report)
  endif()
  if(NOT report STREQUAL "")
    set(${out} "${report}" PARENT_SCOPE)
    return()
  endif()
  set(verdict "${verdict_setup.${prover}}")
  if(IS_DIRECTORY ${file})
    set(report "error: ${prover}: its report ${file} is a folder\n")
  elseif(NOT verdict MATCHES "^(|Passed|[*]+Skipped)$")
    # What the set-up's report says.
    set(setup "")
    if(EXISTS ${loops}/setup.${prover}.log
       AND NOT IS_DIRECTORY ${loops}/setup.${prover}.log)
      file(READ ${loops}/setup.${prover}.log setup)
    endif()
    set(report "error: ${prover}: not run, as its set-up failed (${verdict}), ")
    string(APPEND report "in ${loops}/setup.${prover}.log:\n${setup}")
  elseif(DEFINED verdict_${name})
    set(report "error: ${prover}: its check left no report (${verdict_${name}})\n")
  else()
    set(report "error: ${prover}: its check never ended: CTest was stopped\n")
  endif()
  if(NOT IS_DIRECTORY ${file})
    file(WRITE ${file} "${report}")
  endif()
  set(${out} "${report}" PARENT_SCOPE)
endfunction()

# The table's columns: the text, the prover and the result, each padded to
# its width, then what proved it, where the row names it.
set(widths 12 17 16)
function(couplet_columns out text prover result proved)
  set(line "")
  set(cells text prover result)
  foreach(cell width IN ZIP_LISTS cells widths)
    string(LENGTH "${${cell}}" length)
    set(spaces "")
    if(length LESS width)
      math(EXPR pad "${width} - ${length}")
      string(REPEAT " " ${pad} spaces)
    endif()
    string(APPEND line "${${cell}}${spaces}  ")
  endforeach()
  string(APPEND line "${proved}")
  string(REGEX REPLACE " +$" "" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

set(failed 0)
set(failures "")
set(missing "")
set(rows 0)
couplet_record_begin()
message("")
couplet_columns(header text prover result "proved by")
message("${header}")
set(rule "")
foreach(width IN LISTS widths)
  string(REPEAT "-" ${width} dashes)
  string(APPEND rule "${dashes}  ")
endforeach()
message("${rule}---------")
couplet_loop_rows(${programs})
foreach(row IN LISTS loop_rows)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 program)
  list(GET row 1 prover)
  list(GET row 2 text)
  set(name loop.${program}.${prover})
  couplet_report(report ${text} ${prover})
  # The report's first line starts with the outcome's word. One that
  # tells of a pass that CTest did not see is the checker's error.
  string(REGEX MATCH "^[^:\n]*" result "${report}")
  set(verdict "${verdict_${name}}")
  if(result MATCHES "^(closed|not installed)$"
     AND NOT verdict MATCHES "^(Passed|[*]+Skipped)$")
    set(report "error: ${prover}: its report says ${result}, but CTest saw its check end so: ${verdict}\n${report}")
    file(WRITE ${loops}/${text}.${prover}.log "${report}")
    set(result error)
  elseif(NOT result IN_LIST outcomes)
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
  if(NOT verdict MATCHES "^(Passed|[*]+Skipped)$"
     OR NOT result MATCHES "^(closed|not installed)$")
    math(EXPR failed "${failed} + 1")
    if(NOT DEFINED failed_${key})
      set(failed_${key} 0)
    endif()
    math(EXPR failed_${key} "${failed_${key}} + 1")
    string(REGEX MATCH "^[^\n]*(\n[^\n]*)?(\n[^\n]*)?" head "${report}")
    string(REGEX REPLACE "\n+$" "" head "${head}")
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
  couplet_versions(versions "${report}")
  couplet_columns(line "${text}" "${prover}" "${shown}" "${versions}")
  message("${line}")
  couplet_record_row(${OUT}/${text} ${prover} "${report}" "${result}")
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
message("${rows} rows: ${counts}; each row's report is in ${loops}/, as TEXT.PROVER.log")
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

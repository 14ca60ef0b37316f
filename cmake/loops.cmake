# Each program, the text it writes, the language of that text, and the
# program whose text that text writes when compiled and run.
set(programs self couplet couplet-c)
set(texts self.c couplet-c.c couplet.pas)
set(languages c c pascal)
set(partners self couplet-c couplet)

# The provers of scripts/provers: provers_c and provers_pascal name those
# of each language, provers_wine those that run under wine.
set(prover_table ${CMAKE_CURRENT_LIST_DIR}/../scripts/provers)
file(READ ${prover_table} lines)
# The commands may hold a ";", which would split a CMake list.
string(REPLACE ";" "," lines "${lines}")
string(REPLACE "\n" ";" lines "${lines}")
set(provers_c)
set(provers_pascal)
set(provers_wine)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE " *\\| *" ";" fields "${line}")
  list(LENGTH fields n)
  if(NOT n EQUAL 6)
    message(FATAL_ERROR "${prover_table}: not six fields: ${line}")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 language)
  list(GET fields 4 run)
  list(GET fields 5 compare)
  if(NOT language MATCHES "^(c|pascal)$"
     OR NOT compare MATCHES "^(exact|lf) *$")
    message(FATAL_ERROR "${prover_table}: ${name}: language c or pascal, "
                        "compare exact or lf")
  endif()
  list(APPEND provers_${language} ${name})
  if(run MATCHES "^wine.sh ")
    list(APPEND provers_wine ${name})
  endif()
endforeach()

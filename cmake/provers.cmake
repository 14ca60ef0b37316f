# The provers of provers/provers: provers_c and provers_pascal name those
# of each language, and prover_setup_NAME is the set-up of the prover
# NAME, or -; prover_table, when set, names another table. Only what
# proves the texts reads this, so a broken row stops nothing else.
include(${CMAKE_CURRENT_LIST_DIR}/needs.cmake)
if(NOT prover_table)
  set(prover_table ${COUPLET_PROVERS}/provers)
endif()
couplet_rows(rows ${COUPLET_TOOLS}/prover-rows.sh ${prover_table})
set(provers_c "")
set(provers_pascal "")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 language)
  list(GET fields 3 prover_setup_${name})
  list(APPEND provers_${language} ${name})
endforeach()

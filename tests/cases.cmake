# A test of each case of a table of cases:
#
#   couplet_case_tests(PREFIX TABLE COMMAND...)
#       a test PREFIX.CASE for each row of TABLE, CASE its first field,
#       that runs COMMAND with <CASE> in its words made the case and
#       <WORK> the folder PREFIX.CASE of this build folder; a status of
#       77 is a skip. It sets case_tests to the tests' names, for more
#       properties, and configure runs again when TABLE changes.
include_guard(GLOBAL)
include(${PROJECT_SOURCE_DIR}/cmake/table.cmake)

function(couplet_case_tests prefix table)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  couplet_table(${table} rows)
  set(names "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[|].*" "" case "${row}")
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${prefix}.${case})
    list(TRANSFORM ARGN REPLACE "<CASE>" "${case}" OUTPUT_VARIABLE command)
    list(TRANSFORM command REPLACE "<WORK>" "${work}")
    add_test(NAME ${prefix}.${case} COMMAND ${command})
    set_tests_properties(${prefix}.${case} PROPERTIES SKIP_RETURN_CODE 77)
    list(APPEND names ${prefix}.${case})
  endforeach()
  set(case_tests ${names} PARENT_SCOPE)
endfunction()

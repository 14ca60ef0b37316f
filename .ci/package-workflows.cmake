# Prints the workflow presets of CMakePresets.json that have a package
# step, one a line, each with the configure preset it starts with, whose
# build tree is build/NAME:
#   cmake -P .ci/package-workflows.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json json)
string(JSON count LENGTH "${json}" workflowPresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON workflow GET "${json}" workflowPresets ${i} name)
  string(JSON configure GET "${json}" workflowPresets ${i} steps 0 name)
  string(JSON steps LENGTH "${json}" workflowPresets ${i} steps)
  math(EXPR last_step "${steps} - 1")
  foreach(j RANGE ${last_step})
    string(JSON type GET "${json}" workflowPresets ${i} steps ${j} type)
    if(type STREQUAL "package")
      execute_process(COMMAND echo ${workflow} ${configure})
    endif()
  endforeach()
endforeach()

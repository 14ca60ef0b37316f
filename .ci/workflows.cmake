# Prints the workflow presets of CMakePresets.json, one a line:
#   cmake -P .ci/workflows.cmake
# or the steps of workflow preset NAME, one a line, each its type
# (configure, build, test or package) and the preset it runs; nothing when
# there is no such workflow preset:
#   cmake -DWORKFLOW=NAME -P .ci/workflows.cmake
# -DPRESETS=FILE reads FILE instead of this tree's CMakePresets.json.
if(NOT DEFINED PRESETS)
  set(PRESETS ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json)
endif()
file(READ "${PRESETS}" json)
# Presets that another file holds would be left out without a word.
string(JSON include ERROR_VARIABLE no_include GET "${json}" include)
if(NOT no_include)
  message(FATAL_ERROR "${PRESETS} includes other files, which this script does not read")
endif()
string(JSON count LENGTH "${json}" workflowPresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON workflow GET "${json}" workflowPresets ${i} name)
  if(NOT DEFINED WORKFLOW)
    execute_process(COMMAND echo ${workflow})
  elseif(workflow STREQUAL WORKFLOW)
    string(JSON steps LENGTH "${json}" workflowPresets ${i} steps)
    math(EXPR last_step "${steps} - 1")
    foreach(j RANGE ${last_step})
      string(JSON type GET "${json}" workflowPresets ${i} steps ${j} type)
      string(JSON name GET "${json}" workflowPresets ${i} steps ${j} name)
      execute_process(COMMAND echo ${type} ${name})
    endforeach()
  endif()
endforeach()

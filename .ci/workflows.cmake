# Walks the workflow presets of CMakePresets.json. Prints their names, one
# a line:
#   cmake -P .ci/workflows.cmake
# the steps of workflow preset NAME, one a line, each its type (configure,
# build, test or package) and the preset it runs; nothing when there is no
# such workflow preset:
#   cmake -DWORKFLOW=NAME -P .ci/workflows.cmake
# or those that have a package step, one a line, each with the build tree
# of the configure preset it starts with, relative to the source folder
# (build/NAME, or as its binaryDir has it, $env{VAR} from this
# environment):
#   cmake -DPACKAGES=ON -P .ci/workflows.cmake
# There a workflow whose build tree takes a variable that is unset or empty
# here is left out, with a line on standard error that says so.
# -DPRESETS=FILE reads FILE instead of this tree's CMakePresets.json.
cmake_policy(VERSION 3.25)
if(NOT DEFINED PRESETS)
  set(PRESETS ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json)
endif()
file(READ "${PRESETS}" json)
# Presets that another file holds would be left out without a word.
string(JSON include ERROR_VARIABLE no_include GET "${json}" include)
if(NOT no_include)
  message(FATAL_ERROR "${PRESETS} includes other files, which this script does not read")
endif()

# Sets OUT to the binaryDir of configure preset NAME, its own or, as CMake
# takes it, the first that the presets it inherits from give; empty where
# none does.
function(binary_dir name out)
  set(${out} "" PARENT_SCOPE)
  string(JSON count LENGTH "${json}" configurePresets)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON preset GET "${json}" configurePresets ${i})
    string(JSON this GET "${preset}" name)
    if(NOT this STREQUAL name)
      continue()
    endif()
    string(JSON dir ERROR_VARIABLE none GET "${preset}" binaryDir)
    if(NOT none)
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
    string(JSON kind ERROR_VARIABLE none TYPE "${preset}" inherits)
    if(none)
      return()
    endif()
    set(parents "")
    if(kind STREQUAL "STRING")
      string(JSON parents GET "${preset}" inherits)
    else()
      string(JSON n LENGTH "${preset}" inherits)
      math(EXPR n "${n} - 1")
      foreach(j RANGE ${n})
        string(JSON parent GET "${preset}" inherits ${j})
        list(APPEND parents ${parent})
      endforeach()
    endif()
    foreach(parent IN LISTS parents)
      binary_dir(${parent} dir)
      if(dir)
        set(${out} "${dir}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
    return()
  endforeach()
endfunction()

# Prints the build tree of workflow preset WORKFLOW, whose steps are STEPS.
function(print_build_tree workflow steps)
  string(JSON configure GET "${steps}" 0 name)
  binary_dir(${configure} dir)
  string(REPLACE "\${presetName}" "${configure}" dir "${dir}")
  string(REGEX REPLACE "^\\\${sourceDir}/" "" dir "${dir}")
  string(REGEX MATCHALL "\\\$env{[^}]*}" names "${dir}")
  set(unset "")
  foreach(name IN LISTS names)
    string(REGEX REPLACE "^\\\$env{(.*)}$" "\\1" var "${name}")
    if("$ENV{${var}}" STREQUAL "")
      set(unset ${var})
    endif()
    string(REPLACE "${name}" "$ENV{${var}}" dir "${dir}")
  endforeach()
  if(unset)
    message(NOTICE "${workflow}: left out, its build tree takes ${unset}, "
                   "which is unset or empty")
  elseif(dir MATCHES "^build/[^ /]+$")
    execute_process(COMMAND echo ${workflow} ${dir})
  else()
    message(FATAL_ERROR "${workflow}: its build tree, \"${dir}\", is not a "
                        "folder of build/ whose name has no space")
  endif()
endfunction()

string(JSON count LENGTH "${json}" workflowPresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON workflow GET "${json}" workflowPresets ${i} name)
  string(JSON steps GET "${json}" workflowPresets ${i} steps)
  string(JSON types LENGTH "${steps}")
  math(EXPR last_step "${types} - 1")
  set(types "")
  set(names "")
  foreach(j RANGE ${last_step})
    string(JSON type GET "${steps}" ${j} type)
    string(JSON name GET "${steps}" ${j} name)
    list(APPEND types ${type})
    list(APPEND names ${name})
  endforeach()
  if(PACKAGES)
    if(package IN_LIST types)
      print_build_tree(${workflow} "${steps}")
    endif()
  elseif(NOT DEFINED WORKFLOW)
    execute_process(COMMAND echo ${workflow})
  elseif(workflow STREQUAL WORKFLOW)
    foreach(type name IN ZIP_LISTS types names)
      execute_process(COMMAND echo ${type} ${name})
    endforeach()
  endif()
endforeach()

# The CPUs of cmake/cpus. couplet_cpu(FIELD VALUE) sets COUPLET_CPU_ARCH,
# COUPLET_CPU_GNU, COUPLET_CPU_QEMU and COUPLET_CPU_COMPILER from the row
# whose FIELD (arch or gnu) is VALUE, and stops configure, naming the CPUs
# there are, where none is. couplet_cross_cpus(OUT NATIVE) sets OUT to the
# arch of every row but the build machine's, which it sets NATIVE to.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/needs.cmake)
set(COUPLET_CPUS ${CMAKE_CURRENT_LIST_DIR}/cpus)

function(couplet_cpu field value)
  couplet_table(${COUPLET_CPUS} 4 rows)
  set(known "")
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 arch)
    list(GET row 1 gnu)
    list(APPEND known ${arch})
    if(${field} STREQUAL value)
      foreach(name arch gnu qemu compiler)
        list(POP_FRONT row cell)
        string(TOUPPER ${name} name)
        set(COUPLET_CPU_${name} ${cell} PARENT_SCOPE)
      endforeach()
      return()
    endif()
  endforeach()
  list(JOIN known ", " known)
  message(FATAL_ERROR "no CPU whose ${field} is \"${value}\" in "
                      "${COUPLET_CPUS}, which has ${known}")
endfunction()

# The build machine's CPU is the one dpkg is for; without dpkg, no row is
# taken for it.
function(couplet_cross_cpus out native)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(arch "")
  endif()
  couplet_table(${COUPLET_CPUS} 4 rows)
  set(cpus "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[|].*" "" cpu "${row}")
    if(NOT cpu STREQUAL arch)
      list(APPEND cpus ${cpu})
    endif()
  endforeach()
  set(${out} ${cpus} PARENT_SCOPE)
  set(${native} "${arch}" PARENT_SCOPE)
endfunction()

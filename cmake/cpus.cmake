# The CPUs of cmake/cpus. couplet_cpu(FIELD VALUE) sets COUPLET_CPU_ARCH,
# COUPLET_CPU_GNU, COUPLET_CPU_QEMU and COUPLET_CPU_COMPILER from the row
# whose FIELD (arch or gnu) is VALUE, and stops configure, naming the CPUs
# there are, where none is.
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

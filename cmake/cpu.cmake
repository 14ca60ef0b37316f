# The CPUs of cmake/cpus, each named as Debian names it. couplet_cpu(ARCH)
# sets COUPLET_CPU_QEMU, COUPLET_CPU_COMPILER and COUPLET_CPU_LINKS (empty
# for -) from the row of ARCH, and
# COUPLET_CPU_GNU_TYPE and COUPLET_CPU_GNU_CPU as dpkg-architecture gives
# them; where there is no row, or dpkg does not know ARCH, it stops
# configure with one line that names it. couplet_cross_cpus(OUT NATIVE)
# sets OUT to the arch of every row but the build machine's, which it sets
# NATIVE to. couplet_build_cpu(OUT) sets OUT to the CPU that the build's
# programs are for.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/needs.cmake)
set(COUPLET_CPUS ${CMAKE_CURRENT_LIST_DIR}/cpus)

function(couplet_cpu arch)
  couplet_table(${COUPLET_CPUS} rows)
  set(known "")
  set(row_found "")
  foreach(row IN LISTS rows)
    couplet_fields("${row}" "${rows_columns}" cpu)
    list(APPEND known ${cpu_arch})
    if(cpu_arch STREQUAL arch)
      set(row_found yes)
      if(cpu_links STREQUAL "-")
        set(cpu_links "")
      endif()
      set(COUPLET_CPU_QEMU ${cpu_qemu} PARENT_SCOPE)
      set(COUPLET_CPU_COMPILER ${cpu_compiler} PARENT_SCOPE)
      set(COUPLET_CPU_LINKS "${cpu_links}" PARENT_SCOPE)
      break()
    endif()
  endforeach()
  if(NOT row_found)
    list(JOIN known ", " known)
    message(FATAL_ERROR "no CPU \"${arch}\" in ${COUPLET_CPUS}, which has "
                        "${known}")
  endif()
  # dpkg-architecture warns that the C compiler is for another CPU: that is
  # what a cross build is.
  couplet_need(dpkg_architecture dpkg-architecture "the ${arch} build")
  foreach(name GNU_TYPE GNU_CPU)
    execute_process(COMMAND ${dpkg_architecture} -a ${arch} -qDEB_HOST_${name}
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR value STREQUAL "")
      message(FATAL_ERROR "${COUPLET_CPUS} has a CPU \"${arch}\" that dpkg "
                          "does not know: an arch is a CPU as Debian names "
                          "it, one that dpkg-architecture -L lists")
    endif()
    set(COUPLET_CPU_${name} ${value} PARENT_SCOPE)
  endforeach()
endfunction()

# The CPU that dpkg is for, the build machine's; empty without dpkg.
function(couplet_native_cpu out)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(arch "")
  endif()
  set(${out} "${arch}" PARENT_SCOPE)
endfunction()

# Without dpkg, no row is taken for the build machine.
function(couplet_cross_cpus out native)
  couplet_native_cpu(arch)
  couplet_table(${COUPLET_CPUS} rows)
  set(cpus "")
  foreach(row IN LISTS rows)
    couplet_fields("${row}" "${rows_columns}" cpu)
    if(NOT cpu_arch STREQUAL arch)
      list(APPEND cpus ${cpu_arch})
    endif()
  endforeach()
  set(${out} ${cpus} PARENT_SCOPE)
  set(${native} "${arch}" PARENT_SCOPE)
endfunction()

# A Linux build cross-compiles only with toolchains/cross.cmake, which
# takes its CPU from COUPLET_CPU; every other is for this machine's.
function(couplet_build_cpu out)
  if(CMAKE_CROSSCOMPILING)
    set(${out} ${COUPLET_CPU} PARENT_SCOPE)
    return()
  endif()
  couplet_need(dpkg dpkg "the package's name")
  couplet_native_cpu(arch)
  set(${out} ${arch} PARENT_SCOPE)
endfunction()

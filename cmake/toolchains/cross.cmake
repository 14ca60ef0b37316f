# Cross-builds the programs for another Linux CPU with Debian's cross g++;
# qemu-user runs them. COUPLET_CPU names the CPU as Debian does, a row of
# cmake/cpus, which gives the emulator and the compiler's package; dpkg
# gives its GNU names. The cross presets take it from the environment.
# The build machine's own CPU is refused: built this way it would be
# tested under qemu and packed as static programs, what the test, package
# and musl presets do natively already.
include(${CMAKE_CURRENT_LIST_DIR}/../cpu.cmake)
couplet_cross_cpus(cpus native)
list(FIND cpus "${COUPLET_CPU}" at)
if(at LESS 0)
  list(JOIN cpus ", " cpus)
  set(cpus "${cpus}, the CPUs of ${COUPLET_CPUS} but this machine's")
  if("${COUPLET_CPU}" STREQUAL "")
    message(FATAL_ERROR "the cross build takes its CPU from the environment "
                        "variable COUPLET_CPU, which is unset or empty: set "
                        "it to one of ${cpus}")
  elseif("${COUPLET_CPU}" STREQUAL "${native}")
    message(FATAL_ERROR "COUPLET_CPU is ${native}, this machine's own CPU, "
                        "which the test, package and musl presets build for: "
                        "a cross build takes one of ${cpus}")
  endif()
  message(FATAL_ERROR "COUPLET_CPU is \"${COUPLET_CPU}\", a CPU with no row: "
                      "a cross build takes one of ${cpus}")
endif()
couplet_cpu(${COUPLET_CPU})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COUPLET_CPU)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${COUPLET_CPU_GNU_CPU})

couplet_need(CMAKE_CXX_COMPILER ${COUPLET_CPU_GNU_TYPE}-g++
             "the ${COUPLET_CPU} build" ${COUPLET_CPU_COMPILER})
set(CMAKE_FIND_ROOT_PATH /usr/${COUPLET_CPU_GNU_TYPE})
# What the CPU's row says its programs are linked with.
set(CMAKE_EXE_LINKER_FLAGS_INIT "${COUPLET_CPU_LINKS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The programs' tests run under the emulator; without it they skip.
set(COUPLET_EMULATOR ${COUPLET_CPU_QEMU})
find_program(qemu ${COUPLET_EMULATOR} NO_CACHE)
if(qemu)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu})
endif()

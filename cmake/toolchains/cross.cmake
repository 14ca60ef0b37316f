# Cross-builds the programs for another Linux CPU with Debian's cross g++;
# qemu-user runs them. COUPLET_CPU names the CPU as Debian does, a row of
# cmake/cpus, which gives the rest.
include(${CMAKE_CURRENT_LIST_DIR}/../cpus.cmake)
couplet_cpu(arch "${COUPLET_CPU}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COUPLET_CPU)
set(CMAKE_SYSTEM_NAME Linux)
set(triplet ${COUPLET_CPU_GNU})
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${triplet})

couplet_need(CMAKE_CXX_COMPILER ${triplet}-g++ "the ${COUPLET_CPU} build"
             ${COUPLET_CPU_COMPILER})
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The programs' tests run under the emulator; without it they skip.
set(COUPLET_EMULATOR ${COUPLET_CPU_QEMU})
find_program(qemu ${COUPLET_EMULATOR} NO_CACHE)
if(qemu)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu})
endif()

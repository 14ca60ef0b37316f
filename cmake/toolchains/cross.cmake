# Cross-builds the programs for another Linux CPU with Debian's cross g++;
# qemu-user runs them. COUPLET_CPU names the CPU as the GNU triplet does:
# aarch64, riscv64 or s390x.
include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
if(NOT COUPLET_CPU)
  message(FATAL_ERROR "set COUPLET_CPU to aarch64, riscv64 or s390x")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COUPLET_CPU)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${COUPLET_CPU})

set(triplet ${COUPLET_CPU}-linux-gnu)
couplet_need(CMAKE_CXX_COMPILER ${triplet}-g++ "the ${COUPLET_CPU} build")
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The programs' tests run under the emulator; without it they skip.
set(COUPLET_EMULATOR qemu-${COUPLET_CPU})
find_program(qemu ${COUPLET_EMULATOR} NO_CACHE)
if(qemu)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu})
endif()

# Cross-builds the programs for another Linux CPU, statically, with
# Debian's cross g++; qemu-user runs them. COUPLET_CPU names the CPU as
# the GNU triplet does: aarch64, riscv64 or s390x.
if(NOT COUPLET_CPU)
  message(FATAL_ERROR "set COUPLET_CPU to aarch64, riscv64 or s390x")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COUPLET_CPU)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${COUPLET_CPU})

set(triplet ${COUPLET_CPU}-linux-gnu)
find_program(COUPLET_CROSS_CXX ${triplet}-g++ NO_CACHE)
if(NOT COUPLET_CROSS_CXX)
  message(FATAL_ERROR "the ${COUPLET_CPU} build needs ${triplet}-g++: "
          "install the Debian package g++-${triplet}")
endif()
set(CMAKE_CXX_COMPILER ${COUPLET_CROSS_CXX})
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# One file each, which qemu runs without a root of the CPU's libraries.
# Set as the project's option, so that linker flags of a preset's own
# cannot drop it.
set(COUPLET_STATIC ON CACHE BOOL "Link the programs statically")

find_program(COUPLET_QEMU qemu-${COUPLET_CPU} NO_CACHE)
if(COUPLET_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${COUPLET_QEMU})
endif()

# Builds the programs as DOS .COM programs, for a 386 or later: clang++
# makes 16-bit code that uses 32-bit registers, and GNU ld links it with
# no C library into the bare image that DOS loads (platform/dos/). The
# standard headers are libstdc++'s 32-bit ones, used freestanding.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(COUPLET_PLATFORM dos CACHE STRING "The folder of platform/ the programs are built for")

find_program(COUPLET_DOS_CXX clang++ NO_CACHE)
if(NOT COUPLET_DOS_CXX)
  message(FATAL_ERROR "the DOS build needs clang++: install the Debian package clang")
endif()
find_program(COUPLET_DOS_LD ld.bfd NO_CACHE)
if(NOT COUPLET_DOS_LD)
  message(FATAL_ERROR "the DOS build needs GNU ld: install the Debian package binutils")
endif()
set(CMAKE_CXX_COMPILER ${COUPLET_DOS_CXX})

set(flags -m16 -march=i386 -ffreestanding -fno-pic -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables)
# The 32-bit headers come in two packages: libstdc++'s, whose name has the
# version of the GCC that clang++ takes them from, and the C library's.
execute_process(COMMAND ${COUPLET_DOS_CXX} ${flags} -std=c++20 -fsyntax-only
                        -v -xc++ -include span -include string_view /dev/null
                RESULT_VARIABLE status ERROR_VARIABLE probe OUTPUT_QUIET)
if(NOT status EQUAL 0)
  string(REGEX MATCH "GCC installation: [^\n]*/([0-9]+)\n" gcc "${probe}")
  set(gcc ${CMAKE_MATCH_1})
  if(NOT gcc)
    set(gcc N)  # clang++ found no GCC: N is the version of GCC to pair it with
  endif()
  if(probe MATCHES "c\\+\\+config\\.h|.span. file not found")
    message(FATAL_ERROR "the DOS build needs libstdc++'s 32-bit headers: "
            "install the Debian package lib32stdc++-${gcc}-dev")
  elseif(probe MATCHES "stubs-32\\.h")
    message(FATAL_ERROR "the DOS build needs the C library's 32-bit headers: "
            "install the Debian package libc6-dev-i386")
  endif()
  message(FATAL_ERROR "${COUPLET_DOS_CXX} cannot build for DOS:\n${probe}")
endif()
string(REPLACE ";" " " flags "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -static -fuse-ld=bfd")
# A program cannot link without platform/dos/: the compiler checks build
# libraries only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

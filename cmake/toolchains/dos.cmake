# Builds the programs as DOS .COM programs, for a 386 or later: clang++
# makes 16-bit code that uses 32-bit registers, and GNU ld links it with
# no C library into the bare image that DOS loads (platform/dos/). The
# standard headers are libstdc++'s 32-bit ones, used freestanding.
include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(COUPLET_PLATFORM dos CACHE STRING "The folder of platform/ the programs are built for")

couplet_need(COUPLET_DOS_CXX clang++ "the DOS build")
couplet_need(COUPLET_DOS_LD ld.bfd "the DOS build")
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
  set(headers /usr/include/x86_64-linux-gnu)
  if(probe MATCHES "c\\+\\+config\\.h|.span. file not found")
    couplet_package(${headers}/c++/${gcc}/32/bits/c++config.h package)
    couplet_stop("the DOS build needs libstdc++'s 32-bit headers" ${package})
  elseif(probe MATCHES "stubs-32\\.h")
    couplet_package(${headers}/gnu/stubs-32.h package)
    couplet_stop("the DOS build needs the C library's 32-bit headers"
                 ${package})
  endif()
  message(FATAL_ERROR "${COUPLET_DOS_CXX} cannot build for DOS:\n${probe}")
endif()
string(REPLACE ";" " " flags "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -static -fuse-ld=bfd")
# A program cannot link without platform/dos/: the compiler checks build
# libraries only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

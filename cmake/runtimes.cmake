# Whether the compiler can link a program against its sanitizer and fuzzer
# runtimes, and the Debian package that brings them where it cannot: they
# come apart from the compiler, one package for each version.
include(CheckCXXSourceCompiles)

string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  couplet_package(clang-rt-${major} COUPLET_RUNTIME_PACKAGE)
else()
  couplet_package(gcc-rt-${major} COUPLET_RUNTIME_PACKAGE)
endif()

# Sets VAR when SOURCE compiles and links with the options FLAGS.
function(couplet_links var flags source)
  set(CMAKE_REQUIRED_FLAGS "${flags}")
  set(CMAKE_REQUIRED_LINK_OPTIONS ${flags})
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("${source}" ${var})
endfunction()

# Links the programs statically against musl in place of glibc: a single
# file that runs on any x86-64 Linux, and a start-up that costs less.
#
# The compiler stays g++, with libstdc++'s headers ahead of musl's. That is
# sound for these programs only because nothing of libstdc++'s library is
# linked: they use its header templates, evaluated when they are built
# (array, span, string_view), and at run time call only write, strerror
# and errno, all musl's. Anything that needs libstdc++'s compiled library,
# such as iostreams, locales, exceptions or std::string growth, would pull
# in code built for glibc, and this pairing would stop being sound.
include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
set(CMAKE_CXX_COMPILER g++)
# The programs go through musl's write and strerror (platform/posix/): this
# build is the C library's, beside those that call none.
set(COUPLET_PLATFORM posix CACHE STRING "The folder of platform/ the programs are built for")
couplet_need(musl_specs /usr/lib/x86_64-linux-musl/musl-gcc.specs
             "the musl build")

# libstdc++'s include folders as g++ lists them, then g++'s own, then
# musl's, in place of glibc's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v -
                INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE search)
string(REGEX MATCHALL "\n [^\n]*/c\\+\\+/[^\n]*" libstdcxx "${search}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
                OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)
set(flags -nostdinc)
foreach(dir IN LISTS libstdcxx)
  string(STRIP "${dir}" dir)
  string(APPEND flags " -isystem ${dir}")
endforeach()
string(APPEND flags " -isystem ${gcc_include} -isystem /usr/include/x86_64-linux-musl")
# libstdc++'s headers ask for glibc's version, which musl does not define.
string(APPEND flags " '-D__GLIBC_PREREQ(major,minor)=0'")
set(CMAKE_CXX_FLAGS_INIT "${flags}")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-specs ${musl_specs} -nodefaultlibs")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lc -lgcc")

# Cross-builds the programs for 64-bit Windows with mingw-w64; wine runs
# them.
include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
couplet_need(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++ "the Windows build")
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The programs' tests run under wine; without it they skip.
set(COUPLET_EMULATOR /usr/lib/wine/wine64)
if(EXISTS ${COUPLET_EMULATOR})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${COUPLET_PROVERS}/wine.sh)
endif()

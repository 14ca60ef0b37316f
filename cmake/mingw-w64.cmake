# Cross-builds the programs for 64-bit Windows with mingw-w64; wine runs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
find_program(COUPLET_MINGW_CXX x86_64-w64-mingw32-g++ NO_CACHE)
if(NOT COUPLET_MINGW_CXX)
  message(FATAL_ERROR "the Windows build needs x86_64-w64-mingw32-g++: "
          "install the Debian package g++-mingw-w64-x86-64")
endif()
set(CMAKE_CXX_COMPILER ${COUPLET_MINGW_CXX})
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# One file each, with no runtime DLLs to find beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine.sh)

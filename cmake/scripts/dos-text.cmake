# Usage: cmake -D OUT=FILE -D IN=FILE[;FILE...] [-D GROFF=groff]
#              -P dos-text.cmake
# Writes the files IN one after another into OUT as a plain DOS text: CR LF
# line ends. With GROFF, each is a manual page, set as plain ASCII text.
cmake_minimum_required(VERSION 3.25)

set(text "")
foreach(file IN LISTS IN)
  if(GROFF)
    # -c -b -u -o: no escape codes, no bold, underline or overstrike;
    # HY=0: no word broken at a line end, where a search would miss it;
    # -ww: every warning, each of which stops the build.
    execute_process(COMMAND ${GROFF} -man -ww -rHY=0 -Tascii
                            -P-c -P-b -P-u -P-o ${file}
                    OUTPUT_VARIABLE part ERROR_VARIABLE warnings
                    COMMAND_ERROR_IS_FATAL ANY)
    if(warnings)
      message(FATAL_ERROR "groff warns of ${file}:\n${warnings}")
    endif()
  else()
    file(READ ${file} part)
  endif()
  string(APPEND text "${part}")
endforeach()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")

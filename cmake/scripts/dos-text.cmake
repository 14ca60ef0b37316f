# Usage: cmake -D OUT=FILE -D IN=FILE[;FILE...] [-D GROFF=groff]
#              -P dos-text.cmake
# Writes the files IN one after another into OUT as a plain DOS text: CR LF
# line ends. With GROFF, each is a manual page, set as plain ASCII text.
cmake_minimum_required(VERSION 3.25)

set(text "")
foreach(file IN LISTS IN)
  if(GROFF)
    # -c -b -u -o: no escape codes, no bold, underline or overstrike.
    execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u -P-o ${file}
                    OUTPUT_VARIABLE part RESULT_VARIABLE status
                    COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(READ ${file} part)
  endif()
  string(APPEND text "${part}")
endforeach()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")

# The programs: each program, the text it writes (checked in under texts/),
# the language of that text, and the program whose text that text writes
# when compiled and run. Everything else reads them from here; run as
#   cmake -P cmake/programs.cmake
# it prints them, a program a line: PROGRAM TEXT LANGUAGE PARTNER SIZE.
set(programs self couplet couplet-c)
set(texts self.c couplet-c.c couplet.pas)
set(languages c c pascal)
set(partners self couplet-c couplet)

# The file of each program on DOS, whose names are 8.3: couplet-c is
# COUPLETC.COM. The program still calls itself couplet-c.
set(dos_files "")
foreach(program IN LISTS programs)
  string(TOUPPER ${program} file)
  string(REPLACE "-" "" file ${file})
  list(APPEND dos_files ${file}.COM)
endforeach()

# The size of each text, in bytes, as texts/ has it.
set(sizes "")
foreach(text IN LISTS texts)
  file(SIZE ${CMAKE_CURRENT_LIST_DIR}/../texts/${text} size)
  list(APPEND sizes ${size})
endforeach()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(program text language partner size IN ZIP_LISTS programs texts
          languages partners sizes)
    execute_process(COMMAND echo ${program} ${text} ${language} ${partner}
                            ${size})
  endforeach()
endif()

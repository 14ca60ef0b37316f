# The programs, one a row: the program, the text it writes (checked in
# under texts/), the language of that text, the program whose text that
# text writes when compiled and run, and the program's file on DOS, whose
# names are 8.3 (couplet-c still calls itself couplet-c there). Everything
# else reads them from here, as the lists programs, texts, languages,
# partners and dos_files, and sizes, each text's size in bytes as texts/
# has it; run as
#   cmake -P cmake/programs.cmake
# it prints them, a program a line: PROGRAM TEXT LANGUAGE PARTNER SIZE DOS.
# A script, or the demo's rows (cmake/demo/), may take rows of its own in
# place of these from the file PROGRAM_ROWS (-D PROGRAM_ROWS=FILE): the
# demo's test gives its own.
foreach(list programs texts languages partners dos_files sizes)
  set(${list} "")
endforeach()
set(texts_dir ${CMAKE_CURRENT_LIST_DIR}/../texts)
macro(couplet_program program text language partner dos_file)
  list(APPEND programs ${program})
  list(APPEND texts ${text})
  list(APPEND languages ${language})
  list(APPEND partners ${partner})
  list(APPEND dos_files ${dos_file})
  # A text not yet checked in has no size: its test says to check in what
  # the program writes. A text that changes configures again; so does a
  # new one, through texts/ itself, since a file missing at configure is
  # no dependency.
  set(text_file ${texts_dir}/${text})
  set(text_size 0)
  if(EXISTS ${text_file})
    file(SIZE ${text_file} text_size)
  endif()
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${text_file}
                                                                ${texts_dir})
  endif()
  list(APPEND sizes ${text_size})
endmacro()

if(PROGRAM_ROWS)
  include(${PROGRAM_ROWS})
else()
  #               program   text        language partner   DOS file
  couplet_program(self      self.c      c        self      SELF.COM)
  couplet_program(couplet   couplet-c.c c        couplet-c COUPLET.COM)
  couplet_program(couplet-c couplet.pas pascal   couplet   COUPLETC.COM)
endif()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(program text language partner size dos_file IN ZIP_LISTS programs
          texts languages partners sizes dos_files)
    execute_process(COMMAND echo ${program} ${text} ${language} ${partner}
                            ${size} ${dos_file})
  endforeach()
endif()

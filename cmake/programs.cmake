# The programs, one a row: the program, the text it writes (checked in
# under texts/), the language of that text, and the program whose text
# that text writes when compiled and run. Everything else reads them from
# here, as the lists programs, texts, languages and partners, and sizes,
# each text's size in bytes as texts/ has it (0 for one not yet checked
# in); checked_in, the programs whose text texts/ holds, and provable,
# those whose text and whose partner's text it holds both, as a loop
# needs them. A program's file on DOS is couplet_dos_file's. Run as
#   cmake -P cmake/programs.cmake
# it prints them, a program a line: PROGRAM TEXT LANGUAGE PARTNER SIZE DOS.
# A script, or the demo's rows (cmake/demo/), may take rows of its own in
# place of these from the file PROGRAM_ROWS (-D PROGRAM_ROWS=FILE): the
# demo's test gives its own.
# A script has no policies of its own: IN_LIST needs 3.3's.
cmake_policy(VERSION 3.25)
foreach(list programs texts languages partners sizes checked_in provable)
  set(${list} "")
endforeach()
set(texts_dir ${CMAKE_CURRENT_LIST_DIR}/../texts)
macro(couplet_program program text language partner)
  list(APPEND programs ${program})
  list(APPEND texts ${text})
  list(APPEND languages ${language})
  list(APPEND partners ${partner})
  # A text not yet checked in has no size: its test says to check in what
  # the program writes. A text that changes configures again; so does a
  # new one, through texts/ itself, since a file missing at configure is
  # no dependency.
  set(text_file ${texts_dir}/${text})
  set(text_size 0)
  if(EXISTS ${text_file})
    file(SIZE ${text_file} text_size)
    list(APPEND checked_in ${program})
  endif()
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${text_file}
                                                                ${texts_dir})
  endif()
  list(APPEND sizes ${text_size})
endmacro()

# Sets OUT to the file NAME is on DOS, whose names are 8.3: NAME without
# its -, in upper case, cut to 8 letters, .COM (couplet-c is COUPLETC.COM,
# and still calls itself couplet-c there).
function(couplet_dos_file name out)
  string(REPLACE "-" "" file ${name})
  string(TOUPPER ${file} file)
  string(SUBSTRING ${file} 0 8 file)
  set(${out} ${file}.COM PARENT_SCOPE)
endfunction()

if(PROGRAM_ROWS)
  include(${PROGRAM_ROWS})
else()
  #               program   text        language partner
  couplet_program(self      self.c      c        self)
  couplet_program(couplet   couplet-c.c c        couplet-c)
  couplet_program(couplet-c couplet.pas pascal   couplet)
endif()

foreach(program partner IN ZIP_LISTS programs partners)
  if(program IN_LIST checked_in AND partner IN_LIST checked_in)
    list(APPEND provable ${program})
  endif()
endforeach()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(program text language partner size IN ZIP_LISTS programs texts
          languages partners sizes)
    couplet_dos_file(${program} dos_file)
    execute_process(COMMAND echo ${program} ${text} ${language} ${partner}
                            ${size} ${dos_file})
  endforeach()
endif()

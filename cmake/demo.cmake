# Runs each program and keeps its text in OUT, then compiles each text with
# every compiler it knows and tells whether the loop closes.
foreach(pair "SELF;self.c" "COUPLET;couplet-c.c" "COUPLET_C;couplet.pas")
  list(GET pair 0 program)
  list(GET pair 1 name)
  execute_process(COMMAND ${${program}} OUTPUT_FILE ${OUT}/${name}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${${program}} failed: ${status}")
  endif()
  message(STATUS "wrote ${OUT}/${name}")
endforeach()

# text, what it must write, compilers
set(loops
  "self.c|self.c|gcc clang tcc pcc mingw"
  "couplet-c.c|couplet.pas|gcc clang tcc pcc mingw"
  "couplet.pas|couplet-c.c|fpc")
set(ENV{WINEPREFIX} ${OUT}/wine)
message("")
message("text          compiler  result")
message("------------  --------  ---------------------")
foreach(loop IN LISTS loops)
  string(REPLACE "|" ";" loop "${loop}")
  list(GET loop 0 text)
  list(GET loop 1 expected)
  list(GET loop 2 compilers)
  string(REPLACE " " ";" compilers "${compilers}")
  foreach(compiler IN LISTS compilers)
    execute_process(
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/close-loop.sh ${compiler}
              ${OUT}/${text} ${OUT}/${expected} ${OUT}/loops/${text}.${compiler}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(result "closed")
    elseif(status EQUAL 77)
      set(result "compiler not installed")
    else()
      set(result "differs")
    endif()
    string(SUBSTRING "${text}            " 0 12 t)
    string(SUBSTRING "${compiler}        " 0 8 c)
    message("${t}  ${c}  ${result}")
  endforeach()
endforeach()
message("")
message("Each text compiled and run by hand: see README.md.")

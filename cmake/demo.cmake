# Runs each program and keeps its text in OUT.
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

# LICENSE's notice and text, read here alone for every document that
# names them. couplet_licence(FILE) sets COUPLET_YEARS and COUPLET_HOLDER
# from its line "Copyright (c) YEARS HOLDER", and COUPLET_LICENCE to the
# list of the lines after it, the blank lines that follow the notice left
# out; where there is no such line, it stops configure, or the script
# that calls it.
include_guard(GLOBAL)

function(couplet_licence file)
  file(STRINGS ${file} lines)
  set(holder "")
  set(text "")
  foreach(line IN LISTS lines)
    if(holder STREQUAL "")
      if(line MATCHES "^Copyright \\(c\\) ([0-9][-, 0-9]*) (.+)$")
        set(COUPLET_YEARS "${CMAKE_MATCH_1}" PARENT_SCOPE)
        set(holder "${CMAKE_MATCH_2}")
      endif()
    elseif(NOT text STREQUAL "" OR NOT line STREQUAL "")
      list(APPEND text "${line}")
    endif()
  endforeach()
  if(holder STREQUAL "")
    message(FATAL_ERROR "${file}: no line \"Copyright (c) YEAR HOLDER\"")
  endif()
  set(COUPLET_HOLDER "${holder}" PARENT_SCOPE)
  set(COUPLET_LICENCE "${text}" PARENT_SCOPE)
endfunction()

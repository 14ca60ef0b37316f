# Usage: cmake -D IN=CHANGELOG.md -D OUT=changelog -D PACKAGE=name
#              -D VERSION=x.y.z -D MAINTAINER="Name <address>"
#              -P changelog.cmake
# Writes the hand-kept CHANGELOG.md in the form Debian reads for a native
# package: a "## VERSION (YYYY-MM-DD)" heading opens an entry, "- " opens
# an item, an indented line goes on with it; anything else is left out.
# The newest entry must be the version being built.
cmake_minimum_required(VERSION 3.25)

# "Wed, 23 Dec 2026 00:00:00 +0000" for 2026-12-23, from the days since
# 1970-01-01, which was a Thursday.
function(debian_date out year mm dd)
  string(REGEX REPLACE "^0" "" month ${mm})
  string(REGEX REPLACE "^0" "" day ${dd})
  set(y ${year})
  if(month LESS_EQUAL 2)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR mp "(${month} + 9) % 12")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${day} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR weekday "(${days} + 4) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET names ${weekday} name)
  math(EXPR m "${month} - 1")
  list(GET months ${m} mon)
  set(${out} "${name}, ${dd} ${mon} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

set(text "")
set(trailer "")
file(STRINGS ${IN} lines)
foreach(line IN LISTS lines)
  string(REPLACE "`" "" line "${line}")
  if(line MATCHES "^## ([0-9.]+) \\(([0-9]+)-([0-9][0-9])-([0-9][0-9])\\)$")
    if(trailer STREQUAL "" AND NOT CMAKE_MATCH_1 STREQUAL VERSION)
      message(FATAL_ERROR "${IN}: the newest entry is ${CMAKE_MATCH_1}, "
              "not ${VERSION}")
    endif()
    debian_date(date ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
    string(APPEND text "${trailer}${PACKAGE} (${CMAKE_MATCH_1}) unstable; "
           "urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
  elseif(trailer STREQUAL "")
    # The title and the notes above the first entry.
  elseif(line MATCHES "^- (.*)")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  +(.*)")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(trailer STREQUAL "")
  message(FATAL_ERROR "${IN}: no entry \"## VERSION (YYYY-MM-DD)\"")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE ${OUT} "${text}${trailer}")

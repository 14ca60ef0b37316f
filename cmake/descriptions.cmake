# What the package, its description on DOS and the manual pages say of
# the project. Of the programs, from cmake/programs.cmake: COUPLET_NAMES,
# such as "self, couplet and couplet-c"; COUPLET_LANGUAGES, "C and
# Pascal"; COUPLET_WHAT, a sentence a program, each on a line of its own.
function(couplet_and out)
  list(POP_BACK ARGN last)
  list(JOIN ARGN ", " first)
  if(first)
    set(last "${first} and ${last}")
  endif()
  set(${out} "${last}" PARENT_SCOPE)
endfunction()
set(language_names "")
foreach(language IN LISTS languages)
  string(SUBSTRING ${language} 0 1 initial)
  string(SUBSTRING ${language} 1 -1 rest)
  string(TOUPPER ${initial} initial)
  list(APPEND language_names ${initial}${rest})
endforeach()
set(COUPLET_WHAT "")
foreach(program language partner IN ZIP_LISTS programs language_names partners)
  if(partner STREQUAL program)
    set(what itself)
  else()
    list(FIND programs ${partner} k)
    list(GET language_names ${k} other)
    set(what "the ${other} program of ${partner}")
  endif()
  string(APPEND COUPLET_WHAT
         "${program} writes a ${language} program which writes ${what}.\n")
endforeach()
list(REMOVE_DUPLICATES language_names)
couplet_and(COUPLET_LANGUAGES ${language_names})
couplet_and(COUPLET_NAMES ${programs})
list(JOIN language_names ", " COUPLET_KEYWORDS)

# The date of the release, from the newest entry of CHANGELOG.md, which
# must be this version: the manual pages carry it, so a build of one
# commit is the same whenever it is made.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md entry
     REGEX "^## [0-9.]+ \\([0-9-]+\\)$" LIMIT_COUNT 1)
if(NOT entry MATCHES "^## ${PROJECT_VERSION} \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
  message(FATAL_ERROR "CHANGELOG.md: the newest entry, \"${entry}\", is not "
          "\"## ${PROJECT_VERSION} (YYYY-MM-DD)\"")
endif()
set(COUPLET_RELEASE_DATE ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

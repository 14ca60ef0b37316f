# The documents every install carries. Most builds install the README, the
# changelog made from CHANGELOG.md and the copyright file made from
# LICENSE, where Debian keeps them for a native package (changelog.gz,
# copyright), and the manual pages (man/). A build packed as a .zip, for
# DOS or Windows, installs as FreeDOS packages are laid out: the programs
# in BIN/ (its preset sets CMAKE_INSTALL_BINDIR), the manual and the
# licence as DOS texts in DOC/COUPLET/, and for DOS the package's
# description in APPINFO/COUPLET.LSM.
# A placeholder: package.cmake warns where a .deb would carry it.
set(COUPLET_PLACEHOLDER_MAINTAINER "The couplet project <couplet@example.org>")
set(COUPLET_MAINTAINER "${COUPLET_PLACEHOLDER_MAINTAINER}"
    CACHE STRING "Who maintains the package and signs its changelog: Name <address>")
if(NOT COUPLET_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  # Dropped from the cache, so that the next configure starts from the
  # default rather than from this.
  set(maintainer "${COUPLET_MAINTAINER}")
  unset(COUPLET_MAINTAINER CACHE)
  message(FATAL_ERROR "COUPLET_MAINTAINER is \"${maintainer}\": it "
          "must be a name and an e-mail address with an @ in angle brackets, "
          "such as \"Jane Doe <jane@example.org>\"")
endif()
couplet_need(gzip gzip "the documents")

# What the package descriptions say of the programs, from
# cmake/programs.cmake: COUPLET_NAMES, such as "self, couplet and
# couplet-c"; COUPLET_LANGUAGES, "C and Pascal"; COUPLET_WHAT, a sentence
# a program, each on a line of its own.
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

set(doc_dir ${PROJECT_BINARY_DIR}/doc)
if(ZIP IN_LIST COUPLET_PACKAGES)
  set(COUPLET_UNIX_LAYOUT OFF)
  couplet_need(groff groff "the .zip's manual")
  set(pages "")
  foreach(program IN LISTS programs)
    list(APPEND pages ${PROJECT_BINARY_DIR}/man/${program}.6)
  endforeach()
  set(dos_text ${PROJECT_SOURCE_DIR}/cmake/scripts/dos-text.cmake)
  add_custom_command(OUTPUT ${doc_dir}/COUPLET.TXT
    COMMAND ${CMAKE_COMMAND} -D "IN=${pages}" -D OUT=${doc_dir}/COUPLET.TXT
            -D GROFF=${groff} -P ${dos_text}
    DEPENDS ${pages} ${dos_text}
    VERBATIM)
  add_custom_command(OUTPUT ${doc_dir}/LICENSE.TXT
    COMMAND ${CMAKE_COMMAND} -D IN=${PROJECT_SOURCE_DIR}/LICENSE
            -D OUT=${doc_dir}/LICENSE.TXT -P ${dos_text}
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${dos_text}
    VERBATIM)
  add_custom_target(docs ALL DEPENDS ${doc_dir}/COUPLET.TXT
                                     ${doc_dir}/LICENSE.TXT)
  install(FILES ${doc_dir}/COUPLET.TXT ${doc_dir}/LICENSE.TXT
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(COUPLET_PLATFORM STREQUAL "dos")
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE COUPLET_HOLDER
         REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
    string(REGEX REPLACE "^Copyright \\(c\\) [0-9]+ " "" COUPLET_HOLDER
           "${COUPLET_HOLDER}")
    configure_file(${PROJECT_SOURCE_DIR}/packaging/COUPLET.LSM.in
                   ${doc_dir}/COUPLET.LSM @ONLY NEWLINE_STYLE DOS)
    install(FILES ${doc_dir}/COUPLET.LSM DESTINATION APPINFO)
  endif()
  return()
endif()
set(COUPLET_UNIX_LAYOUT ON)

add_custom_command(OUTPUT ${doc_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -D IN=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -D OUT=${doc_dir}/changelog -D PACKAGE=${PROJECT_NAME}
          -D VERSION=${PROJECT_VERSION} -D MAINTAINER=${COUPLET_MAINTAINER}
          -P ${PROJECT_SOURCE_DIR}/cmake/scripts/changelog.cmake
  COMMAND ${gzip} -9nf ${doc_dir}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          ${PROJECT_SOURCE_DIR}/cmake/scripts/changelog.cmake
  VERBATIM)
add_custom_command(OUTPUT ${doc_dir}/copyright
  COMMAND ${CMAKE_COMMAND} -D IN=${PROJECT_SOURCE_DIR}/LICENSE
          -D OUT=${doc_dir}/copyright -D PACKAGE=${PROJECT_NAME}
          -P ${PROJECT_SOURCE_DIR}/cmake/scripts/copyright.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/cmake/scripts/copyright.cmake
  VERBATIM)
add_custom_target(docs ALL DEPENDS ${doc_dir}/changelog.gz ${doc_dir}/copyright)

install(FILES README.md ${doc_dir}/changelog.gz ${doc_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

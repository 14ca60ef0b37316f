# The documents every install carries: the README, the changelog made from
# CHANGELOG.md and the copyright file made from LICENSE, where Debian keeps
# them for a native package (changelog.gz, copyright).
set(COUPLET_MAINTAINER "The couplet project <couplet@example.org>"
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

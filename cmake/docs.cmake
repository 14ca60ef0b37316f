# The documents every install carries: the README, the changelog made from
# CHANGELOG.md and the copyright file made from LICENSE, where Debian keeps
# them for a native package (changelog.gz, copyright).
set(COUPLET_MAINTAINER "The couplet project <couplet@example.org>"
    CACHE STRING "Who maintains the package and signs its changelog: Name <address>")
if(NOT COUPLET_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR
    "COUPLET_MAINTAINER must read \"Name <address>\", not \"${COUPLET_MAINTAINER}\"")
endif()
find_program(GZIP gzip REQUIRED)

set(doc_dir ${PROJECT_BINARY_DIR}/doc)
add_custom_command(OUTPUT ${doc_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -D IN=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -D OUT=${doc_dir}/changelog -D PACKAGE=${PROJECT_NAME}
          -D VERSION=${PROJECT_VERSION} -D MAINTAINER=${COUPLET_MAINTAINER}
          -P ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
  COMMAND ${GZIP} -9nf ${doc_dir}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
  VERBATIM)
add_custom_command(OUTPUT ${doc_dir}/copyright
  COMMAND ${CMAKE_COMMAND} -D IN=${PROJECT_SOURCE_DIR}/LICENSE
          -D OUT=${doc_dir}/copyright -D PACKAGE=${PROJECT_NAME}
          -P ${PROJECT_SOURCE_DIR}/cmake/copyright.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/cmake/copyright.cmake
  VERBATIM)
add_custom_target(docs ALL DEPENDS ${doc_dir}/changelog.gz ${doc_dir}/copyright)

install(FILES README.md ${doc_dir}/changelog.gz ${doc_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

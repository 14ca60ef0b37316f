# The documents every install carries. Most builds install the README and
# all that it leads to, each where the source has it so that every link
# leads where it does there: CONTRIBUTING.md, the guides of doc/ and their
# pictures, and bench/README.md; the changelog made from CHANGELOG.md and
# the copyright file made from LICENSE, where Debian keeps them for a
# native package (changelog.gz, copyright); and the manual pages (man/).
# A build packed as a .zip, for DOS or Windows, installs as FreeDOS
# packages are laid out: the programs in BIN/ (its preset sets
# CMAKE_INSTALL_BINDIR), the manual, whose pages man/ makes for the
# build's system, and the licence as DOS texts in DOC/COUPLET/, and for
# DOS the package's description in APPINFO/COUPLET.LSM.
couplet_need(gzip gzip "the documents")

set(doc_dir ${PROJECT_BINARY_DIR}/doc)
if(NOT COUPLET_UNIX_LAYOUT)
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
    # The holder is the author; configure runs again when LICENSE changes.
    include(${PROJECT_SOURCE_DIR}/cmake/licence.cmake)
    couplet_licence(${PROJECT_SOURCE_DIR}/LICENSE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${PROJECT_SOURCE_DIR}/LICENSE)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/COUPLET.LSM.in
                   ${doc_dir}/COUPLET.LSM @ONLY NEWLINE_STYLE DOS)
    install(FILES ${doc_dir}/COUPLET.LSM DESTINATION APPINFO)
  endif()
else()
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
            ${PROJECT_SOURCE_DIR}/cmake/licence.cmake
    VERBATIM)
  add_custom_target(docs ALL DEPENDS ${doc_dir}/changelog.gz ${doc_dir}/copyright)

  install(FILES README.md CONTRIBUTING.md ${doc_dir}/changelog.gz
                ${doc_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY doc/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc
          FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
  install(FILES bench/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench)
endif()

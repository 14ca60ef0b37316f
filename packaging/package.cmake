# The packages of what `cmake --install` puts in place: the package step
# makes those COUPLET_PACKAGES names, and the build's tests check them.
set(CPACK_GENERATOR ${COUPLET_PACKAGES})
# A tool a package needs stops the configure step rather than the last one.
if(DEB IN_LIST COUPLET_PACKAGES)
  couplet_need(dpkg_shlibdeps dpkg-shlibdeps "the .deb")
  couplet_need(file file "the .deb")
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The couplet project")
set(CPACK_PACKAGE_CONTACT ${COUPLET_MAINTAINER})
# cmake/descriptions.cmake says what the programs write.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "programs that write ${COUPLET_LANGUAGES} programs that write themselves or each other")
set(CPACK_PACKAGE_DESCRIPTION
    "${COUPLET_WHAT}The texts are CR LF, byte for byte.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A DOS program is a bare image, with nothing to strip.
if(NOT COUPLET_PLATFORM STREQUAL "dos")
  set(CPACK_STRIP_FILES ON)
  # Stripping leaves the compilers' .comment section, which Debian's own
  # strip step drops too.
  foreach(program IN LISTS programs)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
  endforeach()
endif()

# Time stamps come from SOURCE_DATE_EPOCH, or else from the last commit,
# so that two builds of one commit make the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/package-time.cmake)
set(CPACK_COUPLET_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# The archive is named for the system and CPU its programs run on, a Linux
# CPU as Debian names it, as the .deb is; the archives of the static builds
# run on any Linux of that CPU. A .zip holds its folders at the top, as a
# FreeDOS package does.
if(COUPLET_PLATFORM STREQUAL "dos")
  set(CPACK_SYSTEM_NAME DOS)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND COUPLET_PACKAGES)
  include(${PROJECT_SOURCE_DIR}/cmake/cpu.cmake)
  couplet_build_cpu(cpu)
  set(CPACK_SYSTEM_NAME Linux-${cpu})
else()
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()
if(ZIP IN_LIST COUPLET_PACKAGES)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
# CPack's own variable ends up naming the source package: the tests read
# this one.
set(COUPLET_ARCHIVE ${PROJECT_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_PACKAGE_FILE_NAME ${COUPLET_ARCHIVE})

# The .deb: section games, so its programs install under /usr/games (the
# package preset sets CMAKE_INSTALL_BINDIR), for the CPU the archive is
# named for; a cross build packs for its CPU.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(DEB IN_LIST COUPLET_PACKAGES)
  if(COUPLET_MAINTAINER STREQUAL COUPLET_PLACEHOLDER_MAINTAINER)
    message(WARNING "the .deb names the placeholder maintainer "
            "\"${COUPLET_MAINTAINER}\": configure with "
            "-DCOUPLET_MAINTAINER=\"Your Name <you@example.org>\" to sign it")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${cpu})
  set(CPACK_DEBIAN_FILE_NAME
      ${PROJECT_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
endif()

# The files the package step makes, each of a kind (deb, tar.gz, zip): the
# tests check them, and the build tree's package-files names them, one a
# line, for .ci/reproducible.sh.
set(COUPLET_PACKAGE_KINDS "")
set(COUPLET_PACKAGE_FILES "")
set(generators DEB TGZ ZIP)
set(kinds deb tar.gz zip)
set(files "${CPACK_DEBIAN_FILE_NAME}" ${COUPLET_ARCHIVE}.tar.gz
    ${COUPLET_ARCHIVE}.zip)
foreach(generator kind file IN ZIP_LISTS generators kinds files)
  if(generator IN_LIST COUPLET_PACKAGES)
    list(APPEND COUPLET_PACKAGE_KINDS ${kind})
    list(APPEND COUPLET_PACKAGE_FILES ${file})
  endif()
endforeach()
string(REPLACE ";" "\n" files "${COUPLET_PACKAGE_FILES}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package-files CONTENT "${files}\n")

if(DEB IN_LIST COUPLET_PACKAGES AND (COUPLET_PLATFORM STREQUAL "linux" OR
   (COUPLET_STATIC AND CMAKE_CROSSCOMPILING)))
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/static.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${PROJECT_NAME})
endif()

include(CPack)

# A .deb and a .tar.gz of what `cmake --install` puts in place.

# The package preset asks for this, so that a missing tool stops the
# configure step rather than the last one.
option(COUPLET_PACKAGE "Require the tools that build the .deb" OFF)
if(COUPLET_PACKAGE)
  foreach(tool_package dpkg-shlibdeps:dpkg-dev file:file)
    string(REPLACE ":" ";" tool_package ${tool_package})
    list(GET tool_package 0 tool)
    list(GET tool_package 1 debian_package)
    find_program(COUPLET_${tool} ${tool})
    if(NOT COUPLET_${tool})
      message(FATAL_ERROR "The .deb needs ${tool}: install the Debian package ${debian_package}")
    endif()
  endforeach()
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The couplet project")
set(CPACK_PACKAGE_CONTACT ${COUPLET_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "programs that write a C program writing itself, and a C/Pascal pair")
set(CPACK_PACKAGE_DESCRIPTION
    "self writes a C program that writes itself. couplet writes a C program\n\
that writes a Pascal program that writes the C program again; couplet-c\n\
writes that Pascal program. The texts are CR LF, byte for byte.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
# Stripping leaves the compilers' .comment section, which Debian's own
# strip step drops too.
include(${PROJECT_SOURCE_DIR}/cmake/loops.cmake)
foreach(program IN LISTS programs)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()

# Time stamps come from SOURCE_DATE_EPOCH, or else from the last commit,
# so that two builds of one commit make the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package-time.cmake)
set(CPACK_COUPLET_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# The .deb: section games, so its programs install under /usr/games (the
# package preset sets CMAKE_INSTALL_BINDIR).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# A cross build packs for its CPU, named as Debian and the archive name
# have it; the archives of the static builds run on any Linux of that CPU.
set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
if(CMAKE_CROSSCOMPILING)
  set(debian_arch_aarch64 arm64)
  set(debian_arch_riscv64 riscv64)
  set(debian_arch_s390x s390x)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE
      ${debian_arch_${CMAKE_SYSTEM_PROCESSOR}})
endif()

if(COUPLET_PACKAGE AND COUPLET_STATIC AND CMAKE_CROSSCOMPILING)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/static.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${PROJECT_NAME})
endif()

include(CPack)

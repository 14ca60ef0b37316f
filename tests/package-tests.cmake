# The packages that this build's workflow makes in its package step, which
# comes before its test step: their fields and files, the CPU the build's
# compiler makes programs for, and the bytes each program in them writes,
# run as the build's tests run them.
set(mapping "")
foreach(program text IN ZIP_LISTS programs texts)
  list(APPEND mapping $<TARGET_FILE_NAME:${program}>:${text})
endforeach()
set(kinds ${COUPLET_PACKAGE_KINDS})
set(files ${COUPLET_PACKAGE_FILES})
set(runner "${CMAKE_CROSSCOMPILING_EMULATOR}")
if(COUPLET_PLATFORM STREQUAL "dos")
  set(runner ${provers}/dosbox.sh)
endif()
foreach(kind file IN ZIP_LISTS kinds files)
  add_test(NAME package.${kind}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh ${CMAKE_BINARY_DIR}/${file}
            ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR} ${mapping})
  set_tests_properties(package.${kind} PROPERTIES SKIP_RETURN_CODE 77
    ENVIRONMENT "RUNNER=${runner};CXX=${CMAKE_CXX_COMPILER};LIMIT=${COUPLET_RUN_LIMIT}")
  if(WIN32)
    set_tests_properties(package.${kind} PROPERTIES RESOURCE_LOCK wine)
  endif()
endforeach()
# lintian finds no error or warning in a .deb.
if(DEB IN_LIST COUPLET_PACKAGES)
  add_test(NAME package.lintian
    COMMAND sh -c "\"$0\" lintian && lintian --fail-on error,warning \"$1\""
            ${tools}/need.py ${CMAKE_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME})
  set_tests_properties(package.lintian PROPERTIES SKIP_RETURN_CODE 77)
endif()

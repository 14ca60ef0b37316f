# A .deb and a .tar.gz of what `cmake --install` puts in place.
set(CPACK_PACKAGE_NAME couplet)
set(CPACK_PACKAGE_VENDOR "The couplet project")
set(CPACK_PACKAGE_CONTACT "The couplet project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "programs that write a C program writing itself, and a C/Pascal pair")
set(CPACK_PACKAGE_DESCRIPTION
    "self writes a C program that writes itself. couplet writes a C program\n\
that writes a Pascal program that writes the C program again; couplet-c\n\
writes that Pascal program. The texts are CR LF, byte for byte.\n\
MIT licence: /usr/share/doc/couplet/LICENSE.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The Debian package for developers, libcellkit-dev: the headers, the static
# and shared libraries, the pkg-config file and the CMake package (the
# "libraries" and "development" components). `cpack -G DEB` in a shared build makes it; set
# CELLKIT_PACKAGE_STATIC_TREE to a static build of the same sources, built
# first, to put its archives in too. Configure both with
# CMAKE_INSTALL_PREFIX=/usr, so the libraries go to Debian's multiarch folder.
set(CELLKIT_PACKAGE_STATIC_TREE "" CACHE PATH "A static build whose libraries the package carries too")

set(CPACK_PACKAGE_NAME libcellkit-dev)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "pop-up windows and masked data-entry forms on an 80x25 text screen (development files)")
set(CPACK_PACKAGE_DESCRIPTION
  "cellkit is a C and C++ toolkit for text-mode programs on an 80x25 colour character screen shown on a terminal: windows with frames and titles over a saved screen, a key reader with a help hook, text windows with a selection bar, error pop-ups and masked data-entry forms. This package holds the headers, the static and shared libraries, the pkg-config file and the CMake package.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "cellkit developers <cellkit@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# libc6, libgcc-s1 and libstdc++6 at the versions the shared libraries need,
# read from the libraries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pkg-config, cmake")

set(CPACK_INSTALL_CMAKE_PROJECTS ${CMAKE_BINARY_DIR} ${PROJECT_NAME} libraries /
                                 ${CMAKE_BINARY_DIR} ${PROJECT_NAME} development /)
if(CELLKIT_PACKAGE_STATIC_TREE)
  # Only the static tree's archives and targets file: the headers, the
  # CMake package and the pkg-config file (which links the shared
  # libraries) are this tree's.
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CELLKIT_PACKAGE_STATIC_TREE} ${PROJECT_NAME} libraries /)
endif()
include(CPack)

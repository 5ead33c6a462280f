# The Debian packages, made by `cpack -G DEB` in a shared build configured
# with CMAKE_INSTALL_PREFIX=/usr (so the libraries go to Debian's multiarch
# folder), split as Debian splits a library:
#   libcellkit0      the shared libraries and their SONAME links (the
#                    "libraries" component);
#   cellkit-dialog   the command for shell scripts and its manual page
#                    (the "tools" component);
#   libcellkit-dev   the headers, the links libcellkit-*.so, the pkg-config
#                    file, the CMake package, the manual pages and the
#                    examples' sources ("development" and "examples"), and
#                    the static archives when CELLKIT_PACKAGE_STATIC_TREE
#                    names a static build of the same sources, built first.
# Each has its copyright file and changelog in /usr/share/doc; man pages and
# changelogs are compressed as Debian policy asks (cmake/debian/compress.cmake).
set(CELLKIT_PACKAGE_STATIC_TREE "" CACHE PATH "A static build whose libraries the developer package carries too")

set(CPACK_PACKAGE_NAME cellkit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENTS_ALL libraries development static-libraries examples tools debian-runtime-doc
  debian-dev-doc debian-tools-doc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CELLKIT_PACKAGE_MAINTAINER "cellkit developers <cellkit@example.org>" CACHE STRING
  "The Maintainer of the Debian packages")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CELLKIT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/compress.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/drop-ldconfig-scripts.cmake)
# Debian ships stripped libraries.
set(CPACK_STRIP_FILES ON)

set(cellkit_deb_about
  "cellkit is a C and C++ toolkit for text-mode programs on an 80x25 colour\ncharacter screen shown on a terminal: pop-up windows with frames and\ntitles over a saved screen, a key reader with a help hook, text windows\nwith a selection bar, error pop-ups and masked data-entry forms.")

set(CPACK_COMPONENT_LIBRARIES_GROUP runtime)
set(CPACK_COMPONENT_DEBIAN-RUNTIME-DOC_GROUP runtime)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libcellkit0)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "pop-up windows and masked forms on an 80x25 text screen (libraries)\n${cellkit_deb_about}\n.\nThis package holds the shared libraries: libcellkit-console (the screen,\nthe keyboard and the terminal), libcellkit-window (windows, keys, pop-ups,\ntext windows), libcellkit-entry (forms), libcellkit-dialogs (message\nboxes, menus, lists, gauges, the text viewer, typed fields) and\nlibcellkit-cpp (the C++ API).")
# libc6, libgcc-s1 and libstdc++6 at the versions the libraries need, read
# from the libraries themselves; the shlibs file and the ldconfig trigger.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)

set(CPACK_COMPONENT_DEVELOPMENT_GROUP dev)
set(CPACK_COMPONENT_EXAMPLES_GROUP dev)
set(CPACK_COMPONENT_STATIC-LIBRARIES_GROUP dev)
set(CPACK_COMPONENT_DEBIAN-DEV-DOC_GROUP dev)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libcellkit-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libcellkit0 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "pkg-config, cmake")
if(CELLKIT_PACKAGE_STATIC_TREE)
  set(cellkit_deb_static " the static\nlibraries,")
else()
  set(cellkit_deb_static "")
endif()
set(CPACK_DEBIAN_DEV_DESCRIPTION
  "pop-up windows and masked forms on an 80x25 text screen (development)\n${cellkit_deb_about}\n.\nThis package holds what programs are built with: the C and C++\nheaders,${cellkit_deb_static} the pkg-config file, the CMake package,\nthe manual pages (section 3cellkit) and the examples' sources.")

set(CPACK_COMPONENT_TOOLS_GROUP tools)
set(CPACK_COMPONENT_DEBIAN-TOOLS-DOC_GROUP tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME cellkit-dialog)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
  "message boxes, menus and masked forms for shell scripts\n${cellkit_deb_about}\n.\nThis package holds cellkit-dialog, which takes the options of the dialog\ncommand for its boxes (message, yes/no, input, password, menu, check and\nradio lists, gauge, forms) and writes the answers and exit statuses as it\ndoes, and adds masked forms whose fields have display masks and checks.")
# The libraries the command needs, read from the command itself (ours found
# where the build made them: they belong to no installed package, so their
# dependency is the one written here, on that very version).
set(CPACK_DEBIAN_TOOLS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${CMAKE_BINARY_DIR}/console ${CMAKE_BINARY_DIR}/window ${CMAKE_BINARY_DIR}/entry
  ${CMAKE_BINARY_DIR}/dialogs)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libcellkit0 (= ${PROJECT_VERSION})")

# Debian's copyright file and changelog for each package, packaging only.
include(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.cmake)
foreach(pkg libcellkit0 libcellkit-dev cellkit-dialog)
  if(pkg STREQUAL libcellkit0)
    set(component debian-runtime-doc)
  elseif(pkg STREQUAL cellkit-dialog)
    set(component debian-tools-doc)
  else()
    set(component debian-dev-doc)
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/${pkg}/changelog @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/${pkg}/changelog
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${pkg} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_INSTALL_CMAKE_PROJECTS ${CMAKE_BINARY_DIR} ${PROJECT_NAME} ALL /)
if(CELLKIT_PACKAGE_STATIC_TREE)
  # Only the static tree's archives and targets file: its headers, CMake
  # package and pkg-config file (which links the static libraries) are
  # this tree's.
  # (A project's third field names the list CPACK_COMPONENTS_<field> of
  # the components taken from it.)
  set(CPACK_COMPONENTS_STATIC static-libraries)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CELLKIT_PACKAGE_STATIC_TREE} ${PROJECT_NAME} STATIC /)
endif()
include(CPack)

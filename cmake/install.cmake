# Install rules, by component:
#   libraries    the shared libraries and their SONAME links (the runtime);
#   development  the headers, the links the linker finds (libcellkit-*.so),
#                the CMake package, the pkg-config file and the manual pages;
#   licence      LICENSE, in share/doc/cellkit (a Debian package carries it
#                as its copyright file instead: cmake/package.cmake);
#   static-libraries  a static build's archives and its targets file;
#   examples     the examples' sources, under the development package's doc
#                folder; demo, the personal-data program. These two are
#                left out of a plain `cmake --install`: ask for them with
#                --component.
# A static and a shared build can be installed into one prefix: each kind
# has its own targets file, and cellkitConfig.cmake picks one.
include(CMakePackageConfigHelpers)

if(BUILD_SHARED_LIBS)
  set(cellkit_kind shared)
else()
  set(cellkit_kind static)
endif()
set(cellkit_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/cellkit)

# A C program linked with the static libraries is linked by the C compiler,
# which does not add the C++ runtime the libraries need.
if(NOT BUILD_SHARED_LIBS)
  target_link_libraries(cellkit_console INTERFACE $<$<LINK_LANGUAGE:C>:stdc++>)
endif()

# An installed shared library finds the ones it links in its own folder,
# wherever the prefix is: a program needs a run path (or ldconfig) for the
# library it links itself, not for the ones below it.
if(BUILD_SHARED_LIBS)
  set_target_properties(cellkit_window cellkit_entry cellkit_dialogs cellkit_cpp PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

# A static build's archives and targets file are a component of their own,
# static-libraries, so that the Debian package can take them from a static
# tree beside a shared one.
if(BUILD_SHARED_LIBS)
  set(cellkit_export_component development)
else()
  set(cellkit_export_component static-libraries)
endif()
install(TARGETS cellkit_console cellkit_window cellkit_entry cellkit_dialogs cellkit_cpp cellkit_prefixed
  EXPORT cellkitTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT static-libraries
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries NAMELINK_COMPONENT development)
install(DIRECTORY console/include/ window/include/ entry/include/ dialogs/include/ cpp/include/ prefixed/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT cellkitTargets NAMESPACE cellkit:: FILE cellkit-${cellkit_kind}-targets.cmake
  DESTINATION ${cellkit_cmake_dir} COMPONENT ${cellkit_export_component})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/cellkitConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/cellkitConfig.cmake INSTALL_DESTINATION ${cellkit_cmake_dir})
# As the SONAME: before 1.0 only the same minor version is compatible.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(cellkit_compatibility SameMinorVersion)
else()
  set(cellkit_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/cellkitConfigVersion.cmake
  COMPATIBILITY ${cellkit_compatibility})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cellkitConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/cellkitConfigVersion.cmake
  DESTINATION ${cellkit_cmake_dir} COMPONENT development)

# The pkg-config file finds its prefix from where it lies, so an installed
# tree can be moved (or unpacked from the package anywhere) and still work.
file(RELATIVE_PATH cellkit_pc_to_prefix /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
# Shared libraries record their libstdc++ themselves; static ones leave it to
# the program, which a C program's linker does not add.
if(BUILD_SHARED_LIBS)
  set(cellkit_pc_libs "")
  set(cellkit_pc_libs_private "-lstdc++")
else()
  set(cellkit_pc_libs " -lstdc++")
  set(cellkit_pc_libs_private "")
endif()
# cellkit is the C API's (and the C headers' from C++); cellkit-cpp the C++
# API's, on top of it, so that a C program does not link the C++ face.
configure_file(${CMAKE_CURRENT_LIST_DIR}/cellkit.pc.in ${CMAKE_CURRENT_BINARY_DIR}/cellkit.pc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/cellkit-cpp.pc.in ${CMAKE_CURRENT_BINARY_DIR}/cellkit-cpp.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cellkit.pc ${CMAKE_CURRENT_BINARY_DIR}/cellkit-cpp.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The licence, beside what it covers.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/cellkit COMPONENT licence)

# The examples' sources, to read and copy from, with how to build them
# against the installed toolkit.
set(cellkit_examples_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libcellkit-dev/examples)
install(FILES examples/README.md DESTINATION ${cellkit_examples_dir} COMPONENT examples EXCLUDE_FROM_ALL)
install(DIRECTORY examples/ DESTINATION ${cellkit_examples_dir} COMPONENT examples EXCLUDE_FROM_ALL
  FILES_MATCHING PATTERN "*.c" PATTERN "*.h" PATTERN "*.cpp" PATTERN "*.hpp" PATTERN "*.sh")

# Install rules: the libraries with their CMake targets file (component
# "libraries"), the headers, the CMake package and the pkg-config file
# ("development"); the demo program is in neither. A static and a shared
# build can be installed into one prefix: each kind has its own targets
# file, and cellkitConfig.cmake picks one.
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

install(TARGETS cellkit_console cellkit_window cellkit_entry EXPORT cellkitTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries NAMELINK_COMPONENT libraries)
install(DIRECTORY console/include/ window/include/ entry/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT cellkitTargets NAMESPACE cellkit:: FILE cellkit-${cellkit_kind}-targets.cmake
  DESTINATION ${cellkit_cmake_dir} COMPONENT libraries)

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
configure_file(${CMAKE_CURRENT_LIST_DIR}/cellkit.pc.in ${CMAKE_CURRENT_BINARY_DIR}/cellkit.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cellkit.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

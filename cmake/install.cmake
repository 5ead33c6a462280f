# Install rules: the libraries, their headers, a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS cellkit_console cellkit_window cellkit_entry EXPORT cellkitTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY console/include/ window/include/ entry/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT cellkitTargets NAMESPACE cellkit:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cellkit)

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/cellkitConfig.cmake.in
  "@PACKAGE_INIT@\ninclude(\"\${CMAKE_CURRENT_LIST_DIR}/cellkitTargets.cmake\")\n")
configure_package_config_file(${CMAKE_CURRENT_BINARY_DIR}/cellkitConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/cellkitConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cellkit)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/cellkitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cellkitConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/cellkitConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cellkit)

configure_file(${CMAKE_CURRENT_LIST_DIR}/cellkit.pc.in ${CMAKE_CURRENT_BINARY_DIR}/cellkit.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cellkit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

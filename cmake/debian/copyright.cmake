# Debian's copyright file, in the machine-readable format, made from LICENSE
# so that the two never differ: LICENSE's copyright line gives the Copyright
# field, the text after it the License paragraph (each line indented, a
# blank line as " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE cellkit_licence)
if(NOT cellkit_licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: not \"MIT License\", a copyright line and the licence's text")
endif()
set(cellkit_copyright_holder "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" cellkit_licence_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " cellkit_licence_text " ${cellkit_licence_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)

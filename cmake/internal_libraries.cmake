# The layers as the tests, benchmarks and fuzz targets link them: with their
# internal headers, and reaching the functions that a shared library hides
# (every layer's reset, the renderer, the key decoder). Programs link the
# shipped libraries; nothing links both kinds.

# cellkit_internal_library(NAME SHIPPED INCLUDES dirs... LINKS targets...
#                          SOURCES files...): NAME is the layer SHIPPED with
# its internal headers (INCLUDES). In a static build that is the shipped
# archive itself. In a shared build it is a static library of the layer's
# SOURCES (the shipped library's, compiled once more) on top of LINKS, the
# internal libraries of the layers below, built only for what links it.
function(cellkit_internal_library name shipped)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "INCLUDES;LINKS;SOURCES")
  if(BUILD_SHARED_LIBS)
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${arg_INCLUDES})
    target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE cellkit_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${arg_INCLUDES})
    target_link_libraries(${name} INTERFACE ${shipped})
  endif()
endfunction()

# cellkit_link_layer(TARGET LAYER): TARGET, a library that both programs and
# tests link (a form, the showcase, the picture maker), uses the toolkit's
# LAYER (console, window or entry) as the program it goes into does: the
# internal library in a target whose CELLKIT_INTERNAL property is on (see
# cellkit_internal_target), the shipped one in any other.
function(cellkit_link_layer target layer)
  if(layer STREQUAL console)
    set(internal cellkit_console_terminal_internal)
  else()
    set(internal cellkit_${layer}_internal)
  endif()
  target_link_libraries(${target} PUBLIC
    $<IF:$<BOOL:$<TARGET_PROPERTY:CELLKIT_INTERNAL>>,${internal},cellkit_${layer}>)
endfunction()

# cellkit_internal_target(TARGETS...): programs that link the internal
# libraries (tests, benchmarks): the libraries they share with programs
# follow them (cellkit_link_layer).
function(cellkit_internal_target)
  set_target_properties(${ARGN} PROPERTIES CELLKIT_INTERNAL ON)
endfunction()

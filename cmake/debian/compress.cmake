# Run by cpack before it builds the Debian packages (CPACK_PRE_BUILD_SCRIPTS):
# compresses the staged manual pages and changelogs with gzip -9n, as Debian
# policy asks; man follows a page's ".so" line to the compressed page.
file(GLOB_RECURSE cellkit_staged_docs
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.3cellkit"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.1"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/changelog")
foreach(file IN LISTS cellkit_staged_docs)
  # A library's SONAME link ends in .1 too: of those, section 1 pages only.
  if(file MATCHES "\\.1$" AND NOT file MATCHES "/man1/[^/]*$")
    continue()
  endif()
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${file} failed")
  endif()
endforeach()

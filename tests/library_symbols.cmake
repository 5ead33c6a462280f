# Fails when a library defines a global symbol under a plain C name that
# does not start with ck_: every function and variable of the API is known
# to the linker by its ck_ name (the headers bind the short names to it), and
# internal ones are C++ names, so none can clash with an application's own
# (a program's `union REGS rg;`, its own `mask` or `window()`). Also fails
# when a library lacks a global of the API: the check would then pass on a
# listing that says nothing.
# Run as: cmake -DNM=<nm> -DLIBRARIES=<lib;lib...> -P library_symbols.cmake
cmake_minimum_required(VERSION 3.25)
set(api_data ck__video ck_wdo ck_wkw ck_curr_wnd ck_helpfunc ck_helpkey ck_editing ck_spaces
    ck_fld ck_buff ck_mask ck_inserting)
set(failures "")
set(found "")
foreach(lib ${LIBRARIES})
  execute_process(COMMAND ${NM} -g --defined-only ${lib}
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${lib}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line ${lines})
    # Code (T, W, i) and data (B/C/D/G/S, R, V); mangled C++ names (_Z...)
    # and the compiler's own (DW.ref..., __...) are not C names.
    if(line MATCHES "^[0-9a-fA-F]* ([BCDGRSTWVi]) ([A-Za-z_][A-Za-z0-9_]*)$")
      set(kind ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      if(name MATCHES "^(_Z|__)")
        continue()
      endif()
      if(NOT name MATCHES "^ck_")
        list(APPEND failures "${lib}: ${name} (declare it with CELLKIT_LINK(name) in its header, or make it internal)")
      elseif(kind MATCHES "[BCDGRSV]" AND NOT name IN_LIST api_data)
        list(APPEND failures "${lib}: ${name}, a global that is not one of the API's")
      endif()
      list(APPEND found ${name})
    endif()
  endforeach()
endforeach()
foreach(name ${api_data})
  if(NOT name IN_LIST found)
    list(APPEND failures "no library defines ${name}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "library symbols:\n  ${text}")
endif()

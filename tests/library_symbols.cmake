# Fails when a library defines a global data symbol with a plain C name that
# is not one of the API's globals: such a name would clash with an
# application's own (a program's `union REGS rg;`, say).
# Run as: cmake -DNM=<nm> -DLIBRARIES=<lib;lib...> -P library_symbols.cmake
cmake_minimum_required(VERSION 3.25)
set(api_data _video wdo wkw curr_wnd helpfunc helpkey editing spaces fld buff mask inserting)
set(failures "")
foreach(lib ${LIBRARIES})
  execute_process(COMMAND ${NM} -g --defined-only ${lib}
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${lib}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line ${lines})
    # Data: B/C/D/G/S (bss, common, data, small data) and R (read-only); mangled C++
    # names (_Z...) and the compiler's own (DW.ref..., __...) are not C names.
    if(line MATCHES "^[0-9a-fA-F]* [BCDGRS] ([A-Za-z_][A-Za-z0-9_]*)$")
      set(name ${CMAKE_MATCH_1})
      if(NOT name MATCHES "^(_Z|__)" AND NOT name IN_LIST api_data)
        list(APPEND failures "${lib}: ${name}")
      endif()
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "internal data under a plain C name:\n  ${text}")
endif()

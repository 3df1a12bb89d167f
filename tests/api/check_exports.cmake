# The shared library must define exactly the six functions of its public
# header, nothing more: hosts bind to these names only.
# Usage: cmake -DNM=<nm> -DLIBRARY=<libzodadoz.so> -P check_exports.cmake

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

set(exported)
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line IN LISTS lines)
  # "<address> <type> <name>": keep text (code) symbols.
  if(line MATCHES "^[0-9a-fA-F]+ [Tt] ([^ @]+)")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT exported)

set(expected ConvertRinexKTR DestroySVDataKTR GetSVInfoKTR InitSVDataKTR MakeSVInfoKTR
  ZODADOZgetVersion)
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported functions: ${exported}\nexpected: ${expected}")
endif()

# Nothing else may be defined either (data, weak or unique symbols), apart
# from the version node the linker adds for the version script.
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) ([^ ]+)")
    set(type ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(NOT type MATCHES "^[Tt]$" AND NOT type STREQUAL "A")
      message(FATAL_ERROR "unexpected exported symbol: ${line}")
    endif()
  endif()
endforeach()
message(STATUS "exported functions: ${exported}")

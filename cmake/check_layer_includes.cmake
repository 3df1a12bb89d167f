# Refuses an include that runs up the layers: every file of one folder may
# include its own headers, those of the layers below it and the public
# header, never a layer above or beside it. Runs as part of every build.
#
#   cmake -DLAYER=<name> -DFILES_DIR=<folder to check> -DALLOWED=<layer,...>
#         -DSOURCE_ROOT=<src> [-DSTAMP=<file>] -P check_layer_includes.cmake
#
# A folder of SOURCE_ROOT is a layer. An include whose first path component
# is a layer not in ALLOWED, an include that climbs with "..", and a quoted
# include without a layer folder are refused, each named with its file and
# line; the script then fails. STAMP is written when all is well.

foreach(variable IN ITEMS LAYER FILES_DIR SOURCE_ROOT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_layer_includes: ${variable} is not set")
  endif()
endforeach()

string(REPLACE "," ";" ALLOWED "${ALLOWED}")
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)
set(layers "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE_ROOT}/${entry})
    list(APPEND layers ${entry})
  endif()
endforeach()

file(GLOB files ${FILES_DIR}/*.h ${FILES_DIR}/*.cpp ${FILES_DIR}/*.c)
list(SORT files)
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    set(reason "")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      set(reason "climbs out of its folder")
    elseif(path MATCHES "^([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
      list(FIND layers "${folder}" is_layer)
      list(FIND ALLOWED "${folder}" is_allowed)
      if(is_layer GREATER -1 AND is_allowed EQUAL -1)
        set(reason "the ${LAYER} layer may not include the ${folder} layer")
      endif()
    elseif(quoted STREQUAL "\"")
      set(reason "names no layer folder")
    endif()
    if(quoted STREQUAL "<")
      set(closing ">")
    else()
      set(closing "\"")
    endif()
    if(reason)
      string(APPEND refused "  ${file}:${number}: #include ${quoted}${path}${closing}: ${reason}\n")
    endif()
  endforeach()
endforeach()

if(refused)
  string(REPLACE ";" ", " allowed_text "${ALLOWED}")
  message(FATAL_ERROR "Backward include: the ${LAYER} layer includes only from "
                      "${allowed_text} and the public header\n${refused}")
endif()
if(DEFINED STAMP)
  file(WRITE ${STAMP} "")
endif()

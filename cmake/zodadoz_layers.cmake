# The library's layers: one static archive per folder of src/, each linking
# only the layers below it.
#
#   zodadoz_add_layer(<folder> [DEPENDS <layer>...])
#
# makes the target zodadoz_<folder> from src/<folder>/*.cpp, records the
# folder's sources in ZODADOZ_LIBRARY_SOURCES (for builds that compile the
# whole library once more, such as the fuzz targets) and the layers it may
# include from (itself and every layer below it) in the global property
# ZODADOZ_LAYER_<folder>. Building the layer first checks its includes
# against that list (check_layer_includes.cmake): an include that runs back
# up fails the build.

set(ZODADOZ_LIBRARY_SOURCES "")

# Adds a check of the includes of every file in `files_dir` against what
# `layer` may include, run before `target` is built.
function(zodadoz_check_layer_includes target layer files_dir)
  get_property(allowed GLOBAL PROPERTY ZODADOZ_LAYER_${layer})
  file(GLOB files CONFIGURE_DEPENDS ${files_dir}/*.h ${files_dir}/*.cpp ${files_dir}/*.c)
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake)
  set(stamp ${PROJECT_BINARY_DIR}/layer-includes/${target}.checked)
  string(REPLACE ";" "," allowed_argument "${allowed}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DFILES_DIR=${files_dir}
            -DALLOWED=${allowed_argument} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}/src
            -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Checking the includes of ${files_dir}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

function(zodadoz_add_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS")
  set(folder ${PROJECT_SOURCE_DIR}/src/${layer})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  if(sources)
    add_library(zodadoz_${layer} STATIC ${sources} ${headers})
    set(scope PUBLIC)
  else()
    add_library(zodadoz_${layer} INTERFACE ${headers})
    set(scope INTERFACE)
  endif()
  target_include_directories(zodadoz_${layer} ${scope}
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
  set(allowed ${layer})
  foreach(below IN LISTS ARG_DEPENDS)
    if(NOT TARGET zodadoz_${below})
      message(FATAL_ERROR "layer ${layer} depends on ${below}, which is not below it")
    endif()
    target_link_libraries(zodadoz_${layer} ${scope} zodadoz_${below})
    get_property(below_allowed GLOBAL PROPERTY ZODADOZ_LAYER_${below})
    list(APPEND allowed ${below_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY ZODADOZ_LAYER_${layer} ${allowed})
  if(sources)
    set_target_properties(zodadoz_${layer} PROPERTIES POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(zodadoz_${layer} PUBLIC m)
  endif()
  zodadoz_check_layer_includes(zodadoz_${layer} ${layer} ${folder})
  set(ZODADOZ_LIBRARY_SOURCES ${ZODADOZ_LIBRARY_SOURCES} ${sources} PARENT_SCOPE)
endfunction()

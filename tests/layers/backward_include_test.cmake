# A backward include is refused by the check every build runs: a file of the
# stores layer that includes the site layer (above it), or climbs out of its
# folder, fails the check with its file and line named; the same folder with
# a forward include passes, and so does the real src/stores.
#
#   cmake -DSOURCE_ROOT=<src> -DALLOWED=<the stores layer's list> -DWORK_DIR=<dir>
#         -DCHECK=<check_layer_includes.cmake> -P backward_include_test.cmake

function(run_check files_dir result_variable output_variable)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYER=stores -DFILES_DIR=${files_dir} -DALLOWED=${ALLOWED}
            -DSOURCE_ROOT=${SOURCE_ROOT} -P ${CHECK}
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
  set(${result_variable} ${result} PARENT_SCOPE)
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

function(expect_refused include reason)
  set(probe ${WORK_DIR}/refused)
  file(REMOVE_RECURSE ${probe})
  file(WRITE ${probe}/probe.cpp
       "#include \"stores/observation_store.h\"\n#include \"${include}\"\n")
  run_check(${probe} result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "#include \"${include}\" in the stores layer was accepted")
  endif()
  string(REPLACE "\n" " " output "${output}")
  string(REGEX REPLACE " +" " " output "${output}")
  if(NOT output MATCHES "probe.cpp:2: #include \"${include}\": ${reason}")
    message(FATAL_ERROR "#include \"${include}\" refused without naming it: ${output}")
  endif()
endfunction()

expect_refused("site/site_assembly.h" "the stores layer may not include the site layer")
expect_refused("api/call_context.h" "the stores layer may not include the api layer")
expect_refused("../site/list_file.h" "climbs out of its folder")
expect_refused("site_assembly.h" "names no layer folder")

set(probe ${WORK_DIR}/accepted)
file(REMOVE_RECURSE ${probe})
file(WRITE ${probe}/probe.cpp
     "#include <cstdio>\n#include \"decoding/messages.h\"\n#include \"zodadoz/zodadoz.h\"\n")
run_check(${probe} result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "forward includes refused: ${output}")
endif()
run_check(${SOURCE_ROOT}/stores result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "src/stores refused: ${output}")
endif()

# Shared by the tests/capture_*.cmake scripts, which run the game's
# --capture mode. Arguments of those scripts:
#   -DGAME=<game executable> -DSOURCE_DIR=<tests folder> -DWORK_DIR=<scratch>
foreach(arg GAME SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "the capture tests need -D${arg}=...")
  endif()
endforeach()

# run_capture(<path> <exit code var> <last stdout line var>)
function(run_capture path exit_var line_var)
  execute_process(
    COMMAND ${GAME} --capture ${path}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
  string(STRIP "${out}" stripped)
  string(REGEX REPLACE ".*\n" "" last "${stripped}")
  set(${exit_var} "${code}" PARENT_SCOPE)
  set(${line_var} "${last}" PARENT_SCOPE)
  message(STATUS "capture ${path}: exit ${code}, last line '${last}'")
  if(err)
    message(STATUS "stderr: ${err}")
  endif()
endfunction()

function(expect_equal what got want)
  if(NOT "${got}" STREQUAL "${want}")
    message(FATAL_ERROR "${what}: got '${got}', want '${want}'")
  endif()
endfunction()

function(fresh_work_dir)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
endfunction()

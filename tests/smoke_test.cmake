# Runs the game's --smoke-test mode and requires exactly the expected report:
# the eleven check lines and the summary on standard output, nothing on
# standard error, exit code 0.
# Arguments: -DGAME=<game executable> -DSOURCE_DIR=<tests folder> -DWORK_DIR=<scratch>
foreach(arg GAME SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "smoke_test.cmake needs -D${arg}=...")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${GAME}" --smoke-test
  WORKING_DIRECTORY "${WORK_DIR}"
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE exit_code
  TIMEOUT 60)
file(READ "${SOURCE_DIR}/smoke_test.expected" expected)

set(problems "")
if(NOT exit_code STREQUAL "0")
  string(APPEND problems "exit code ${exit_code}, expected 0\n")
endif()
if(NOT errors STREQUAL "")
  string(APPEND problems "standard error is not empty:\n${errors}\n")
endif()
if(NOT actual STREQUAL expected)
  file(WRITE "${WORK_DIR}/smoke_test.actual" "${actual}")
  string(APPEND problems "standard output differs from ${SOURCE_DIR}/smoke_test.expected "
                         "(written to ${WORK_DIR}/smoke_test.actual):\n${actual}\n")
endif()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "--smoke-test failed:\n${problems}")
endif()

# A report that cannot be written is a failed run: standard output on a full
# device gives exit code 1 and one line on standard error.
execute_process(
  COMMAND "${GAME}" --smoke-test
  WORKING_DIRECTORY "${WORK_DIR}"
  OUTPUT_FILE /dev/full
  ERROR_VARIABLE errors
  RESULT_VARIABLE exit_code
  TIMEOUT 60)
set(want "varnek-zolt: smoke test could not write its report to standard output\n")
if(NOT exit_code STREQUAL "1" OR NOT errors STREQUAL want)
  message(FATAL_ERROR "--smoke-test >/dev/full: exit code ${exit_code}, standard error:\n${errors}")
endif()

# With no window to be had, capture mode exits with 2, says why on standard
# error, prints no report line and writes nothing.
include("${SOURCE_DIR}/render/capture_run.cmake")
fresh_work_dir()

set(path "${WORK_DIR}/frame.png")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=no-such-driver ${GAME} --capture ${path}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
expect_equal("exit code" "${code}" "2")
if(out MATCHES "CAPTURE_")
  message(FATAL_ERROR "a report line was printed:\n${out}")
endif()
expect_equal("standard error" "${err}"
             "varnek-zolt: capture needs an OpenGL window and none could be opened\n")
if(EXISTS "${path}")
  message(FATAL_ERROR "a file was written at ${path}")
endif()

# When no window can be had, play and capture say which thing is missing, in
# one line on standard error: the display, or OpenGL 3.3 core on it (an old
# driver, imitated with MESA_GL_VERSION_OVERRIDE=2.1).
include("${SOURCE_DIR}/render/capture_run.cmake")
fresh_work_dir()

set(no_display "varnek-zolt: no display to open the game window on; run it from a graphical desktop session\n")
set(no_gl "varnek-zolt: the display offers no OpenGL 3.3 core context; the game needs a graphics driver with OpenGL 3.3\n")
set(capture_no_gl "varnek-zolt: capture needs OpenGL 3.3 core and the driver offers none\n")
set(no_env "--unset=DISPLAY,--unset=WAYLAND_DISPLAY,--unset=SDL_VIDEODRIVER")
set(old_gl "SDL_VIDEODRIVER=offscreen,MESA_GL_VERSION_OVERRIDE=2.1")

# expect_failure(<name> <environment> <arguments> <exit code> <standard error>)
# Environment and arguments are comma-separated.
function(expect_failure name env args want_code want_err)
  string(REPLACE "," ";" env "${env}")
  string(REPLACE "," ";" args "${args}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env} ALSOFT_DRIVERS=null ${GAME} ${args}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 60)
  expect_equal("${name}: exit code" "${code}" "${want_code}")
  expect_equal("${name}: standard error" "${err}" "${want_err}")
endfunction()

expect_failure("play without a display" "${no_env}" "" 1 "${no_display}")
expect_failure("play on an OpenGL 2.1 driver" "${old_gl}" "" 1 "${no_gl}")
expect_failure("capture on an OpenGL 2.1 driver" "${old_gl}" "--capture,${WORK_DIR}/frame.png" 2
               "${capture_no_gl}")
if(EXISTS "${WORK_DIR}/frame.png")
  message(FATAL_ERROR "a capture without OpenGL wrote a file")
endif()

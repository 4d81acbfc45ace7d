# --capture PATH.png writes a 1280 x 720 PNG, reports CAPTURE_OK as the last
# line of standard output and exits with 0.
include("${SOURCE_DIR}/render/capture_run.cmake")
fresh_work_dir()

set(path "${WORK_DIR}/frame.png")
run_capture("${path}" code line)
expect_equal("exit code" "${code}" "0")
expect_equal("last line of standard output" "${line}" "CAPTURE_OK: ${path}")
if(NOT EXISTS "${path}")
  message(FATAL_ERROR "no image at ${path}")
endif()

# PNG signature, then the IHDR chunk: width and height as big-endian words.
file(READ "${path}" signature LIMIT 8 HEX)
expect_equal("PNG signature" "${signature}" "89504e470d0a1a0a")
file(READ "${path}" size OFFSET 16 LIMIT 8 HEX)
expect_equal("width and height" "${size}" "00000500000002d0")

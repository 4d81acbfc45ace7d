# Paths the image cannot be written to: CAPTURE_FAILED and exit 3, and no
# file left behind. A stale file already at a failing path is not taken for
# a new capture.
include("${SOURCE_DIR}/render/capture_run.cmake")
fresh_work_dir()

set(missing_dir "${WORK_DIR}/no-such-dir/frame.png")
set(unknown_ext "${WORK_DIR}/frame.xyz")
foreach(path "${missing_dir}" "${unknown_ext}")
  run_capture("${path}" code line)
  expect_equal("exit code for ${path}" "${code}" "3")
  expect_equal("last line for ${path}" "${line}" "CAPTURE_FAILED: ${path}")
  if(EXISTS "${path}")
    message(FATAL_ERROR "a file was left at ${path}")
  endif()
endforeach()

set(stale "${WORK_DIR}/stale.xyz")
file(WRITE "${stale}" "an earlier file\n")
run_capture("${stale}" code line)
expect_equal("exit code for a stale file" "${code}" "3")
expect_equal("last line for a stale file" "${line}" "CAPTURE_FAILED: ${stale}")
file(READ "${stale}" content)
expect_equal("the stale file's content" "${content}" "an earlier file\n")

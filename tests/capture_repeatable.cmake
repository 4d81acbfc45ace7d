# Two captures of the scripted scene give the same image, byte for byte:
# nothing in it depends on the clock, the frame rate or input devices.
include("${SOURCE_DIR}/render/capture_run.cmake")
fresh_work_dir()

foreach(name first second)
  run_capture("${WORK_DIR}/${name}.png" code line)
  expect_equal("exit code of the ${name} capture" "${code}" "0")
  file(SHA256 "${WORK_DIR}/${name}.png" hash_${name})
endforeach()
expect_equal("image hash of the second capture" "${hash_second}" "${hash_first}")

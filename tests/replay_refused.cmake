# Files that are no replay this build can play: --replay PATH --verify,
# --replay PATH --link and --replay PATH each print the one REPLAY_REFUSED line with the reason, exit
# with 2, and do nothing else (no window is opened, nothing on standard
# error). Devices that never end and a sparse file of 2 GB are among them:
# the head alone refuses them. Replays that read, match and do not match are
# run by the game from tests/proof/replay_run_test.cpp, which records them
# first.
include("${SOURCE_DIR}/render/capture_run.cmake")
fresh_work_dir()

string(ASCII 1 v1)
string(ASCII 2 v2)
string(ASCII 127 x7f)
file(WRITE "${WORK_DIR}/empty.vzr" "")
file(WRITE "${WORK_DIR}/notes.txt" "a shopping list\n")
file(WRITE "${WORK_DIR}/magic.vzr" "VZRP")
file(WRITE "${WORK_DIR}/later.vzr" "VZRP${v2}abcdefghijklmnop")
file(WRITE "${WORK_DIR}/huge.vzr" "VZRP${v1}${x7f}${x7f}${x7f}${x7f}abcdefghijklmnop")
file(WRITE "${WORK_DIR}/short.vzr" "VZRP${v1}${x7f}${x7f}${v1}${v1}abcdefghijklmnop")
# Two gigabytes that take no room on the disk: zeros, and zeros behind a
# head that claims far more than any replay. Both are refused by their head.
file(WRITE "${WORK_DIR}/sparse.vzr" "")
file(WRITE "${WORK_DIR}/sparse-huge.vzr" "VZRP${v1}${x7f}${x7f}${x7f}${x7f}")
foreach(name sparse.vzr sparse-huge.vzr)
  execute_process(COMMAND truncate -s 2G "${WORK_DIR}/${name}" RESULT_VARIABLE made)
  expect_equal("a sparse file of 2 GB" "${made}" "0")
endforeach()

set(not_a_replay "this is not a VARNEK//ZOLT replay")
set(cases
  "none.vzr|the file cannot be opened: No such file or directory"
  ".|the file cannot be read: Is a directory"
  "empty.vzr|${not_a_replay}"
  "notes.txt|${not_a_replay}"
  "magic.vzr|the replay is cut short: part of it is missing"
  "later.vzr|the replay is in a format this game does not know"
  "huge.vzr|the replay holds counts or inputs no run can make"
  "short.vzr|the replay is cut short: part of it is missing"
  "sparse.vzr|${not_a_replay}"
  "sparse-huge.vzr|the replay holds counts or inputs no run can make"
  "/dev/zero|${not_a_replay}"
  "/dev/urandom|${not_a_replay}")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 reason)
  if(IS_ABSOLUTE "${name}")
    set(path "${name}")
  else()
    set(path "${WORK_DIR}/${name}")
  endif()
  foreach(mode "--verify" "--link" "")
    execute_process(
      COMMAND ${GAME} --replay ${path} ${mode}
      RESULT_VARIABLE code
      OUTPUT_VARIABLE out
      ERROR_VARIABLE err
      TIMEOUT 60)
    set(what "--replay ${name} ${mode}")
    expect_equal("${what}: exit code" "${code}" "2")
    expect_equal("${what}: standard output" "${out}" "REPLAY_REFUSED: ${path}: ${reason}\n")
    expect_equal("${what}: standard error" "${err}" "")
  endforeach()
endforeach()
file(REMOVE "${WORK_DIR}/sparse.vzr" "${WORK_DIR}/sparse-huge.vzr")

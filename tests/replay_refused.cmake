# Files that are no replay this build can play: --replay PATH --verify and
# --replay PATH each print the one REPLAY_REFUSED line with the reason, exit
# with 2, and do nothing else (no window is opened, nothing on standard
# error). Replays that read, match and do not match are run by the game from
# tests/proof/replay_run_test.cpp, which records them first.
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

set(not_a_replay "this is not a VARNEK//ZOLT replay")
set(cases
  "none.vzr|the file cannot be opened: No such file or directory"
  ".|the file cannot be read: Is a directory"
  "empty.vzr|${not_a_replay}"
  "notes.txt|${not_a_replay}"
  "magic.vzr|the replay is cut short: part of it is missing"
  "later.vzr|the replay is in a format this game does not know"
  "huge.vzr|the replay holds counts or inputs no run can make"
  "short.vzr|the replay is cut short: part of it is missing")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 reason)
  set(path "${WORK_DIR}/${name}")
  foreach(mode "--verify" "")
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

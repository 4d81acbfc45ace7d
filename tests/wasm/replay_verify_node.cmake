# The WebAssembly step as a Node program that verifies replays
# (tests/wasm/verify_main.cpp): the step's sources with the page's compiler
# and flags, and the replay reader, without the platform layer's window.
file(GLOB VZ_NODE_VERIFY_SOURCES CONFIGURE_DEPENDS
  src/game/step.cpp src/game/world.cpp src/game/integrity.cpp src/replay/replay.cpp
  src/replay/replay_playback.cpp src/replay/replay_source.cpp src/replay/range_coder.cpp
  src/chamber/*.cpp src/round/*.cpp src/render/particles.cpp
  src/audio/cues.cpp src/tools/replay_file.cpp src/tools/replay_verify.cpp
  src/tools/standard_output.cpp src/platform/os/posix/file_replace_posix.cpp)
add_executable(vz_replay_verify_node EXCLUDE_FROM_ALL tests/wasm/verify_main.cpp ${VZ_NODE_VERIFY_SOURCES})
target_include_directories(vz_replay_verify_node PRIVATE src)
# The sources' properties set beside the game's (the step id, no contracted
# multiply-adds) hold here too: this file is included from the same folder.
# NODERAWFS: the files named on the command line are the machine's own.
# Compiled at once from the file: Node 18 and later have a fetch that this
# Emscripten's loader would otherwise try on a file path.
target_link_options(vz_replay_verify_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)

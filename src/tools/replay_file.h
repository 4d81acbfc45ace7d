// Replay files on the disk: read strictly, the head first (replay_source.h),
// and written as a careful tool writes (the whole replay under the name, or
// the old file as it was).
#pragma once

#include <string>

#include "replay/replay.h"

// Reads the replay at path. False with one line's reason in `why` (no
// newline, no program name) when the file cannot be read or is no replay
// this build can play; `out` is then empty.
bool readReplayFile(const char* path, Replay& out, std::string& why);

// Writes the replay to path; false with errno set when it could not.
bool writeReplayFile(const char* path, const Replay& replay, size_t& bytes);

// "won", "lost" or "restarted".
const char* runEndWord(RunEnd end);

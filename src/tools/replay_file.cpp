/*
 * Moves replays between the disk and memory. Reading hands the open file to readReplayFrom through
 * the readFromFile callback, so the decoder asks for bytes as it needs them; writing encodes the
 * whole run first and then replaces the file in one call.
 */
#include "tools/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform_file_replace.h"
#include "replay/replay_source.h"

namespace {

size_t readFromFile(void* file, unsigned char* into, size_t size) {
    return std::fread(into, 1, size, static_cast<FILE*>(file));
}

}  // namespace

bool readReplayFile(const char* path, Replay& out, std::string& why) {
    out = Replay{};
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        why = std::string("the file cannot be opened: ") + std::strerror(errno);
        return false;
    }
    const ReplayError result = readReplayFrom(readFromFile, file, out);
    // The error flag and errno are taken before fclose, which may change errno. A disk error can
    // look like a short file to the decoder, so it is reported ahead of the decoder's own result.
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        out = Replay{};
        why = std::string("the file cannot be read: ") + std::strerror(error);
        return false;
    }
    if (result != ReplayError::None) {
        why = replayErrorText(result);
        return false;
    }
    return true;
}

bool writeReplayFile(const char* path, const Replay& replay, size_t& bytes) {
    const std::vector<unsigned char> data = encodeReplay(replay);
    bytes = data.size();
    return replaceFileContents(path, data.data(), data.size());
}

const char* runEndWord(RunEnd end) {
    switch (end) {
        case RunEnd::Won: return "won";
        case RunEnd::Lost: return "lost";
        case RunEnd::Restarted: return "restarted";
    }
    // Reached by a value that no case names, so callers can print the result without a null check.
    return "ended";
}

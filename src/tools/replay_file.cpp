#include "tools/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform_file_replace.h"

bool readReplayFile(const char* path, Replay& out, std::string& why) {
    out = Replay{};
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        why = std::string("the file cannot be opened: ") + std::strerror(errno);
        return false;
    }
    // One byte past the largest replay tells a file too large from one that fits.
    std::vector<unsigned char> bytes;
    unsigned char chunk[1 << 16];
    size_t got;
    while (bytes.size() <= kReplayMaxBytes && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        why = std::string("the file cannot be read: ") + std::strerror(error);
        return false;
    }
    if (bytes.size() > kReplayMaxBytes) {
        why = replayErrorText(ReplayError::Crafted);
        return false;
    }
    const ReplayError result = decodeReplay(bytes.data(), bytes.size(), out);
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
    return "ended";
}

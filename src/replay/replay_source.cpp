#include "replay/replay_source.h"

#include <vector>

namespace {

constexpr size_t kPiece = size_t{1} << 16;

// Up to `size` bytes, however many pieces the source gives them in.
size_t readFully(ReplayRead read, void* source, unsigned char* into, size_t size) {
    size_t got = 0;
    while (got < size) {
        const size_t n = read(source, into + got, size - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

}  // namespace

ReplayError readReplayFrom(ReplayRead read, void* source, Replay& out) {
    out = Replay{};
    std::vector<unsigned char> bytes(kReplayHeadBytes);
    const size_t headGot = readFully(read, source, bytes.data(), bytes.size());
    uint32_t length = 0;
    const ReplayError head = readReplayHead(bytes.data(), headGot, length);
    if (head != ReplayError::None) return head;
    // The claimed length is at most the largest replay's; the bytes grow as
    // they come, so a short file claiming much takes only what it holds.
    size_t have = kReplayHeadBytes;
    while (have < length) {
        const size_t want = length - have < kPiece ? length - have : kPiece;
        bytes.resize(have + want);
        const size_t got = readFully(read, source, bytes.data() + have, want);
        have += got;
        if (got < want) break;
    }
    bytes.resize(have);
    unsigned char past;
    if (have == length && readFully(read, source, &past, 1) == 1) return ReplayError::Damaged;
    return decodeReplay(bytes.data(), bytes.size(), out);
}

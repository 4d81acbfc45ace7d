// The replay reader fed whatever libFuzzer makes, four ways: the bytes as a
// file in memory; the same bytes read a piece at a time, head first, as a
// file on the disk is, which must come to the same verdict without reading
// past what the head claims; the bytes behind a header and check made to fit
// them, so the coded inputs are reached past the CRC; and the bytes as a
// shared link's text.
// What the reader accepts must be a replay a game could play, and must write
// back to a replay that reads the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "replay/replay.h"
#include "replay/replay_source.h"
#include "replay/replay_text.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameReplay(const Replay& a, const Replay& b) {
    if (a.build != b.build || a.platform != b.platform || a.rngAtStart != b.rngAtStart ||
        a.end != b.end || a.checksum != b.checksum || a.holds != b.holds ||
        a.inputs.size() != b.inputs.size()) {
        return false;
    }
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        const InputFrame& x = a.inputs[i].input;
        const InputFrame& y = b.inputs[i].input;
        if (a.inputs[i].steps != b.inputs[i].steps || !sameBits(x.move.x, y.move.x) ||
            !sameBits(x.move.y, y.move.y) || !sameBits(x.mouse.x, y.mouse.x) ||
            !sameBits(x.mouse.y, y.mouse.y) || x.launchPressed != y.launchPressed ||
            x.focusHeld != y.focusHeld) {
            return false;
        }
    }
    return true;
}

bool inRange(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

// What every accepted replay must be.
void checkAccepted(const Replay& r) {
    require(r.build == replayBuildId());
    uint64_t steps = 0;
    for (const InputRun& run : r.inputs) {
        require(run.steps >= 1);
        steps += run.steps;
        require(inRange(run.input.move.x, kReplayMaxMove) && inRange(run.input.move.y, kReplayMaxMove));
        require(inRange(run.input.mouse.x, kReplayMaxAim) && inRange(run.input.mouse.y, kReplayMaxAim));
    }
    require(steps <= kReplayMaxSteps);
    uint32_t last = 0;
    for (uint32_t hold : r.holds) {
        require(hold > last && hold <= steps);
        last = hold;
    }
    // Written again, it reads back the same.
    const std::vector<unsigned char> again = encodeReplay(r);
    Replay reread;
    require(decodeReplay(again.data(), again.size(), reread) == ReplayError::None);
    require(sameReplay(r, reread));
    const std::string text = replayBytesToText(again);
    require(decodeReplayText(text.data(), text.size(), reread) == ReplayError::None);
    require(sameReplay(r, reread));
}

void tryBytes(const unsigned char* data, size_t size) {
    Replay r;
    const ReplayError e = decodeReplay(data, size, r);
    if (e == ReplayError::None) {
        checkAccepted(r);
    } else {
        require(r.inputs.empty() && r.holds.empty());
    }
}

struct Pieces {
    const unsigned char* data;
    size_t size;
    size_t given;
    size_t piece;
};

size_t readPieces(void* source, unsigned char* into, size_t size) {
    Pieces& p = *static_cast<Pieces*>(source);
    size_t n = p.size - p.given;
    if (n > size) n = size;
    if (n > p.piece) n = p.piece;
    std::memcpy(into, p.data + p.given, n);
    p.given += n;
    return n;
}

void tryPieces(const unsigned char* data, size_t size) {
    Replay whole;
    const ReplayError wholeError = decodeReplay(data, size, whole);
    Pieces pieces = {data, size, 0, 1 + size % 7};
    Replay read;
    const ReplayError error = readReplayFrom(readPieces, &pieces, read);
    require(error == wholeError);
    require(error != ReplayError::None || sameReplay(read, whole));
    uint32_t length = 0;
    const size_t head = size < kReplayHeadBytes ? size : kReplayHeadBytes;
    const size_t most = readReplayHead(data, head, length) == ReplayError::None ? length + size_t{1} : head;
    require(pieces.given <= most);
}

void putU32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The fuzzer's bytes with this build's id, a fitting length and a true check
// put over theirs, so what follows the header is what gets read.
void trySealed(const unsigned char* data, size_t size) {
    constexpr size_t kBuildAt = 9, kHeader = 13, kCrc = 4;
    if (size < kHeader + kCrc) return;
    std::vector<unsigned char> b(data, data + size);
    std::memcpy(b.data(), "VZRP", 4);
    b[4] = kReplayVersion;
    putU32(b, 5, static_cast<uint32_t>(size));
    putU32(b, kBuildAt, replayBuildId());
    putU32(b, size - kCrc, replayCheckOf(b.data(), size - kCrc));
    tryBytes(b.data(), b.size());
}

void tryText(const unsigned char* data, size_t size) {
    Replay r;
    if (decodeReplayText(reinterpret_cast<const char*>(data), size, r) == ReplayError::None) {
        checkAccepted(r);
    } else {
        require(r.inputs.empty() && r.holds.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tryBytes(data, size);
    tryPieces(data, size);
    trySealed(data, size);
    tryText(data, size);
    return 0;
}

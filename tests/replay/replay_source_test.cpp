// Reading a replay a piece at a time: the head is read and checked first, so
// what is no replay is refused after its first bytes, a head that claims more
// than any replay is refused before anything is kept for it, and past the
// head no more is read than the head claims (and one byte to see it ends).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "replay/replay_source.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A source that gives `start`, then `fill` for ever (or nothing more, when
// `endless` is off), in pieces of at most `piece` bytes, counting what it gave.
struct FakeSource {
    Bytes start;
    bool endless = false;
    unsigned char fill = 0;
    size_t piece = 4096;
    size_t given = 0;
};

size_t readFake(void* context, unsigned char* into, size_t size) {
    FakeSource& s = *static_cast<FakeSource*>(context);
    if (size > s.piece) size = s.piece;
    size_t n = 0;
    for (; n < size; ++n) {
        if (s.given < s.start.size()) {
            into[n] = s.start[s.given];
        } else if (s.endless) {
            into[n] = static_cast<unsigned char>(s.fill + s.given * 131u);
        } else {
            break;
        }
        ++s.given;
    }
    return n;
}

Bytes head(uint32_t length) {
    Bytes b = {'V', 'Z', 'R', 'P', kReplayVersion};
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(length >> (8 * i)));
    return b;
}

Replay aReplay() {
    Replay r = {};
    r.build = replayBuildId();
    r.platform = replayPlatform();
    r.end = RunEnd::Lost;
    r.inputs = {{InputFrame{{1.0f, 0.0f}, {640.0f, 360.0f}, true, false}, 40},
                {InputFrame{{0.0f, 0.0f}, {700.0f, 300.0f}, false, true}, 9}};
    return r;
}

TEST(ReplaySource, ReadsTheHeadFirstAndNoMoreThanItClaims) {
    const Bytes good = encodeReplay(aReplay());
    Bytes cut(good.begin(), good.end() - 5);
    const struct {
        const char* name;
        Bytes start;
        bool endless;
        unsigned char fill;
        ReplayError want;
        size_t mostRead;  // bytes the reader may take from the source
    } cases[] = {
        {"endless zeros, as /dev/zero", {}, true, 0, ReplayError::NotAReplay, kReplayHeadBytes},
        {"endless noise, as /dev/urandom", {0x93, 0x11}, true, 7, ReplayError::NotAReplay, kReplayHeadBytes},
        {"a head claiming past the largest replay", head(kReplayMaxBytes + 1), true, 0, ReplayError::Crafted,
         kReplayHeadBytes},
        {"a head claiming four gigabytes", head(0xffffffffu), true, 0, ReplayError::Crafted, kReplayHeadBytes},
        {"a head of a later version", {'V', 'Z', 'R', 'P', 9, 0, 0, 1, 0}, true, 0, ReplayError::UnknownVersion,
         kReplayHeadBytes},
        {"a good head, then zeros for ever", head(1000), true, 0, ReplayError::Damaged, 1001},
        {"a replay and more after it", good, true, 1, ReplayError::Damaged, good.size() + 1},
        {"a replay cut short", cut, false, 0, ReplayError::Truncated, cut.size()},
        {"the magic alone", {'V', 'Z', 'R', 'P'}, false, 0, ReplayError::Truncated, 4},
        {"nothing", {}, false, 0, ReplayError::NotAReplay, 0},
        {"a replay", good, false, 0, ReplayError::None, good.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t piece : {size_t{1}, size_t{5}, size_t{1} << 20}) {
            FakeSource source;
            source.start = c.start;
            source.endless = c.endless;
            source.fill = c.fill;
            source.piece = piece;
            Replay read;
            EXPECT_EQ(readReplayFrom(readFake, &source, read), c.want) << "pieces of " << piece;
            EXPECT_LE(source.given, c.mostRead) << "pieces of " << piece;
            if (c.want == ReplayError::None) {
                EXPECT_EQ(encodeReplay(read), good);
            } else {
                EXPECT_TRUE(read.inputs.empty());
            }
        }
    }
}

}  // namespace

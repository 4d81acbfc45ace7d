// The replay's bytes: what is written reads back to the very same floats, and
// what no recording makes (cut short, another version or build, damaged,
// crafted) is refused with its reason and nothing read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "replay/replay.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Starts from a zeroed InputFrame, so whatever the arguments do not set is zero. Both buttons
// default to up, which lets a row that is only about floats leave them out.
InputFrame frame(float mx, float my, float ax, float ay, bool launch = false, bool focus = false) {
    InputFrame in = {};
    in.move = {mx, my};
    in.mouse = {ax, ay};
    in.launchPressed = launch;
    in.focusHeld = focus;
    return in;
}

// Takes this build's own id, as any other is refused with OtherBuild before a test sees its
// inputs. The generator state and the checksum are made up and come from no played World: decoding
// has to hand them back as stored, not judge them.
Replay replayOf(const std::vector<InputRun>& inputs, std::vector<uint32_t> holds = {}) {
    Replay r = {};
    r.build = replayBuildId();
    r.platform = ReplayPlatform::Browser;
    r.rngAtStart = 0x12345678u;
    r.end = RunEnd::Lost;
    r.checksum = 0xdeadbeefu;
    r.inputs = inputs;
    r.holds = std::move(holds);
    return r;
}

// A few hundred steps of a walk, a sweep of the aim and some launches.
Replay sampleReplay() {
    std::vector<InputRun> inputs;
    for (int i = 0; i < 300; ++i) {
        const float t = static_cast<float>(i);
        // The aim's height grows by 0.37 a run, so no two neighbouring runs are equal. The walk
        // flips every 25 runs, and the lengths go 1, 2, 3, 1, and so on, which makes 600 steps out
        // of the 300 runs.
        inputs.push_back({frame(i % 50 < 25 ? 1.0f : -0.70710677f, 0.0f, 640.0f + 200.0f * std::sin(0.05f * t),
                                360.0f + 0.37f * t, i % 40 == 0, i % 90 > 60),
                          static_cast<uint32_t>(1 + i % 3)});
    }
    // Holds have to ascend and stay within the run's 600 steps, or the decoder refuses the sample
    // as Crafted and every test built on it fails.
    return replayOf(inputs, {5, 6, 40, 200});
}

// Compares the bytes because == would call -0.0f and 0.0f equal, and a lost sign would then pass
// unseen.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compares run by run, not step by step: three equal steps kept as one run of 3 differ from the
// same steps kept as runs of 2 and 1. Holds and header fields are left to the caller.
bool sameInputs(const Replay& a, const Replay& b) {
    if (a.inputs.size() != b.inputs.size()) return false;
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        const InputRun& x = a.inputs[i];
        const InputRun& y = b.inputs[i];
        if (x.steps != y.steps || !sameBits(x.input.move.x, y.input.move.x) ||
            !sameBits(x.input.move.y, y.input.move.y) || !sameBits(x.input.mouse.x, y.input.mouse.x) ||
            !sameBits(x.input.mouse.y, y.input.mouse.y) ||
            x.input.launchPressed != y.input.launchPressed || x.input.focusHeld != y.input.focusHeld) {
            return false;
        }
    }
    return true;
}

// The check at the end, computed here on its own (CRC-32, zlib's), so a test
// can make a replay whose damage the check does not see: a crafted one.
uint32_t crc32Of(const unsigned char* data, size_t size) {
    // Starting from all ones makes leading zero bytes count; from zero they would leave the check
    // unchanged.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Works from the lowest bit up, so the polynomial stands in its reversed form, 0xedb88320.
        // The nine characters "123456789" give 0xcbf43926.
        for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// Sets the length field and the check to fit the bytes as they now are.
void seal(Bytes& b) {
    // The length counts the whole replay, itself and the check included. It lies low byte first at
    // bytes 5 to 8, after the magic and the version: 300 is stored as 2c 01 00 00.
    const uint32_t length = static_cast<uint32_t>(b.size());
    for (int i = 0; i < 4; ++i) b[5 + i] = static_cast<unsigned char>(length >> (8 * i));
    // Has to come after the length is written, since the check covers every byte but its own last
    // four.
    const uint32_t crc = crc32Of(b.data(), b.size() - 4);
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<unsigned char>(crc >> (8 * i));
}

ReplayError decode(const Bytes& b, Replay& out) { return decodeReplay(b.data(), b.size(), out); }

TEST(ReplayFormat, ReadsBackTheVeryFloatsWritten) {
    const float nearZero = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* name;
        // The rows go from nothing, through values that fall on sixteenths of a pixel (641.0625 is
        // 641 and 1/16), to floats that fit no such grid, so an encoding that rounds would be
        // caught.
        std::vector<InputRun> inputs;
    } cases[] = {
        {"no steps", {}},
        {"one step", {{frame(0, 0, 640, 360), 1}}},
        {"whole pixels and sixteenths",
         {{frame(1, 0, 640, 360), 3}, {frame(1, -1, 641, 359.5f), 1}, {frame(0, 0, 641.0625f, 359.5f), 7}}},
        {"arbitrary floats",
         {{frame(0.3f, -0.9f, 469.027771f, 117.236862f, true), 1},
          {frame(0.3f, -0.9f, 496.636047f, 95.4543915f), 1},
          {frame(-0.1f, 2.5f, 503.047455f, 90.3959351f, false, true), 2}}},
        {"negative zero, tiny and edge values",
         {{frame(-0.0f, 0.0f, -0.0f, nearZero), 1},
          {frame(kReplayMaxMove, -kReplayMaxMove, kReplayMaxAim, -kReplayMaxAim), 1},
          {frame(0.0f, -0.0f, -nearZero, 0.0f), 1}}},
        {"a long still run", {{frame(0, 0, 100, 100), 400000}, {frame(0, 0, 100, 100, true), 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hold may not lie past the last step, so the row without steps gets none. Step 1 exists
        // in every other row, even the one of a single step.
        const Replay written = replayOf(c.inputs, c.inputs.empty() ? std::vector<uint32_t>{} : std::vector<uint32_t>{1});
        const Bytes bytes = encodeReplay(written);
        Replay read;
        ASSERT_EQ(decode(bytes, read), ReplayError::None);
        EXPECT_TRUE(sameInputs(written, read));
        EXPECT_EQ(read.holds, written.holds);
        EXPECT_EQ(read.rngAtStart, written.rngAtStart);
        EXPECT_EQ(read.end, written.end);
        EXPECT_EQ(read.checksum, written.checksum);
        EXPECT_EQ(read.build, written.build);
        EXPECT_EQ(read.platform, written.platform);
    }
}

TEST(ReplayFormat, SampleRoundTripsAndRunsOfEqualInputStaySmall) {
    const Replay written = sampleReplay();
    const Bytes bytes = encodeReplay(written);
    Replay read;
    ASSERT_EQ(decode(bytes, read), ReplayError::None);
    EXPECT_TRUE(sameInputs(written, read));
    EXPECT_EQ(read.holds, written.holds);
    // Ten minutes of standing still with the mouse at rest: a handful of bytes.
    const Bytes still = encodeReplay(replayOf({{frame(0, 0, 640, 360), 72000}}));
    // The fixed header takes 18 bytes, the three counts 5 (72000 needs three, 1 and 0 one each)
    // and the check 4. That is 27, which leaves at most 20 for the one run.
    EXPECT_LT(still.size(), 48u);
}

TEST(ReplayFormat, EveryCutShortReplayIsRefusedAsTruncated) {
    const Bytes bytes = encodeReplay(sampleReplay());
    // Starts at one byte, since no bytes at all are NotAReplay. A cut also loses the check, so the
    // length has to be compared before the check is, or these would come out as Damaged.
    for (size_t size = 1; size < bytes.size(); ++size) {
        Replay read;
        ASSERT_EQ(decodeReplay(bytes.data(), size, read), ReplayError::Truncated) << "cut to " << size;
        EXPECT_TRUE(read.inputs.empty());
    }
}

TEST(ReplayFormat, EveryFlippedBitIsRefusedAsDamaged) {
    const Bytes bytes = encodeReplay(sampleReplay());
    // Past the magic, the version and the length, which have reasons of their own.
    for (size_t i = 9; i < bytes.size(); ++i) {
        // Bytes 9 to 12 are the build id, and a flip there must still read as Damaged, not
        // OtherBuild: the check is settled before the fields it covers are believed. CRC-32
        // notices every single flipped bit, and a flip in the last four bytes changes the stored
        // check itself.
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = bytes;
            damaged[i] ^= static_cast<unsigned char>(1u << bit);
            Replay read;
            ASSERT_EQ(decode(damaged, read), ReplayError::Damaged) << "byte " << i << " bit " << bit;
        }
    }
}

// One row per way a file can fail to be a replay this game can play.
TEST(ReplayFormat, RefusesWhatNoRecordingMakesWithOneReason) {
    const Bytes good = encodeReplay(sampleReplay());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto encoded = [](const Replay& r) { return encodeReplay(r); };
    auto edited = [&good](size_t at, unsigned char value, bool reseal) {
        Bytes b = good;
        b[at] = value;
        if (reseal) seal(b);
        return b;
    };
    // Leaves the check as it was, so it no longer fits. The rows still want Crafted, which holds
    // only while an impossible length is refused ahead of both the check and the comparison with
    // the bytes given.
    auto withLength = [&good](uint32_t length) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[5 + i] = static_cast<unsigned char>(length >> (8 * i));
        return b;
    };
    // Rebuilds the counts instead of patching one in place, since a new value may take more or
    // fewer bytes and shift all that follows. Sealing afterwards leaves the count as the only
    // thing wrong.
    auto withHeaderCount = [&good](int which, uint64_t value) {
        // Header: magic 4, version 1, length 4, build 4, platform 1,
        // generator 4, then the step, run and hold counts as LEB128.
        Bytes b(good.begin(), good.begin() + 18);
        const unsigned char* at = good.data() + 18;
        for (int i = 0; i < 3; ++i) {
            uint64_t v = 0;
            int shift = 0;
            while (*at & 0x80u) v |= uint64_t(*at++ & 0x7fu) << (shift += 7, shift - 7);
            // The last byte of a count has its top bit clear and carries the highest bits. The
            // sample's 600 steps are d8 04: 0x58 is 88, and 4 << 7 adds 512.
            v |= uint64_t(*at++) << shift;
            if (i == which) v = value;
            while (v >= 0x80) {
                b.push_back(static_cast<unsigned char>((v & 0x7f) | 0x80));
                v >>= 7;
            }
            b.push_back(static_cast<unsigned char>(v));
        }
        // This copies the old check along with the coded runs; seal then overwrites those last
        // four bytes.
        b.insert(b.end(), at, good.data() + good.size());
        seal(b);
        return b;
    };
    // The encoder writes the id it is given and a check that fits it, so the decoder gets as far
    // as comparing builds. Flipping one bit makes the id differ whatever this build's is.
    Replay otherBuild = sampleReplay();
    otherBuild.build ^= 1u;
    // The odd input comes second, after a good run of two steps, so the row also shows that a run
    // coded ahead of the bad one is not kept.
    auto withInput = [](InputFrame in) { return replayOf({{frame(0, 0, 640, 360), 2}, {in, 1}}); };
    Replay badEnd = sampleReplay();
    badEnd.end = static_cast<RunEnd>(0);
    Replay laterEnd = sampleReplay();
    laterEnd.end = static_cast<RunEnd>(4);
    Replay noPlatform = sampleReplay();
    noPlatform.platform = static_cast<ReplayPlatform>(0);
    Replay laterPlatform = sampleReplay();
    laterPlatform.platform = static_cast<ReplayPlatform>(4);
    // Not sealed: the length still names the size without the extra byte, and that mismatch is
    // what reads as Damaged.
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes longer = good;
    // Puts three zero bytes just ahead of the check. Once sealed, length and check both fit, so
    // only the decoder noticing coded bytes that no run or hold used can refuse it.
    longer.insert(longer.end() - 4, 3, 0);
    seal(longer);

    struct Case {
        const char* name;
        Bytes bytes;
        ReplayError want;
    } cases[] = {
        {"empty", {}, ReplayError::NotAReplay},
        {"a picture", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, ReplayError::NotAReplay},
        {"the magic alone", {'V', 'Z', 'R', 'P'}, ReplayError::Truncated},
        {"unknown version", edited(4, 2, false), ReplayError::UnknownVersion},
        {"version zero", edited(4, 0, false), ReplayError::UnknownVersion},
        {"a byte after the end", trailing, ReplayError::Damaged},
        {"length past the limit", withLength(0x7f000000u), ReplayError::Crafted},
        {"length shorter than a header", withLength(3), ReplayError::Crafted},
        {"another build", encoded(otherBuild), ReplayError::OtherBuild},
        {"no end", encoded(badEnd), ReplayError::Crafted},
        {"an end no game has", encoded(laterEnd), ReplayError::Crafted},
        {"no platform", encoded(noPlatform), ReplayError::Crafted},
        {"a platform no game is built for", encoded(laterPlatform), ReplayError::Crafted},
        {"steps past four hours", encoded(replayOf({{frame(0, 0, 1, 1), kReplayMaxSteps + 1}})),
         ReplayError::Crafted},
        {"huge step count", withHeaderCount(0, uint64_t{1} << 62), ReplayError::Crafted},
        {"steps fewer than the runs give", withHeaderCount(0, 10), ReplayError::Crafted},
        {"steps more than the runs give", withHeaderCount(0, replayStepCount(sampleReplay()) + 1),
         ReplayError::Crafted},
        {"huge run count", withHeaderCount(1, 4000000000u), ReplayError::Crafted},
        {"more runs than coded", withHeaderCount(1, sampleReplay().inputs.size() + 1), ReplayError::Crafted},
        {"huge hold count", withHeaderCount(2, 300000), ReplayError::Crafted},
        {"coded bytes left over", longer, ReplayError::Crafted},
        {"NaN aim", encoded(withInput(frame(0, 0, nan, 360))), ReplayError::Crafted},
        {"NaN walk", encoded(withInput(frame(nan, 0, 640, 360))), ReplayError::Crafted},
        {"infinite aim", encoded(withInput(frame(0, 0, 640, -inf))), ReplayError::Crafted},
        {"aim far outside any window", encoded(withInput(frame(0, 0, 1e6f, 360))), ReplayError::Crafted},
        {"walk faster than three devices", encoded(withInput(frame(3.5f, 0, 640, 360))), ReplayError::Crafted},
        {"hold past the last step", encoded(replayOf({{frame(0, 0, 1, 1), 10}}, {11})), ReplayError::Crafted},
        {"holds out of order", encoded(replayOf({{frame(0, 0, 1, 1), 10}}, {6, 3})), ReplayError::Crafted},
    };
    for (const Case& c : cases) {
        // Starts out full, so a decoder that refuses but leaves the caller's old inputs or holds
        // in place fails here.
        Replay read = sampleReplay();
        EXPECT_EQ(decode(c.bytes, read), c.want) << c.name;
        EXPECT_TRUE(read.inputs.empty() && read.holds.empty()) << c.name << ": something was kept";
    }
}

TEST(ReplayFormat, EachReasonReadsAsItsOwnLine) {
    const ReplayError errors[] = {ReplayError::NotAReplay, ReplayError::Truncated,
                                  ReplayError::UnknownVersion, ReplayError::Damaged,
                                  ReplayError::OtherBuild, ReplayError::Crafted};
    std::vector<std::string> seen;
    for (ReplayError e : errors) {
        const std::string text = replayErrorText(e);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // Each text is looked up among those before it, so two reasons sharing a line fail at the
        // second one.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << text;
        seen.push_back(text);
    }
}

}  // namespace

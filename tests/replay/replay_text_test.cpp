// A replay as link text: base64url as RFC 4648 writes it, and read back only
// when every character is one that text can hold.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "replay/replay_text.h"
#include "recorded_play.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(ReplayText, WritesBase64urlWithoutPadding) {
    // Lengths from 0 to 6 meet each remainder by three twice. The bytes fb ff split into 62, 63
    // and 60, the last filled up with two zero bits, and so reach both characters that differ from
    // standard base64; 00 10 83 splits into 0, 1, 2, 3.
    const struct {
        Bytes bytes;
        const char* text;
    } cases[] = {
        {bytesOf(""), ""},           {bytesOf("f"), "Zg"},         {bytesOf("fo"), "Zm8"},
        {bytesOf("foo"), "Zm9v"},    {bytesOf("foob"), "Zm9vYg"},  {bytesOf("fooba"), "Zm9vYmE"},
        {bytesOf("foobar"), "Zm9vYmFy"}, {{0xfb, 0xff}, "-_8"},    {{0x00, 0x10, 0x83}, "ABCD"},
    };
    for (const auto& c : cases) EXPECT_EQ(replayBytesToText(c.bytes), c.text);
}

struct Recorded {
    std::unique_ptr<World> world = std::make_unique<World>();
    Replay replay;
    Bytes bytes;
    std::string text;
    // Each line needs the one before: the run is recorded, then encoded, then written as text.
    Recorded() {
        replay = recorded_play::recordRun(*world, 600, 1.0f / 60.0f);
        bytes = encodeReplay(replay);
        text = replayBytesToText(bytes);
    }
};

TEST(ReplayText, AReplayReadsBackFromItsText) {
    Recorded r;
    Replay read;
    ASSERT_EQ(decodeReplayText(r.text.data(), r.text.size(), read), ReplayError::None);
    EXPECT_EQ(encodeReplay(read), r.bytes);
    for (char c : r.text) {
        // The cast matters, as isalnum is undefined for a negative char.
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
    }
}

TEST(ReplayText, TextNoReplayWritesIsRefusedWithItsReason) {
    Recorded r;
    // Replaces a character and keeps the length, so the length cannot be the reason for a refusal.
    auto with = [&r](size_t at, char c) {
        std::string t = r.text;
        t[at] = c;
        return t;
    };
    std::string strayBits = r.text;
    while (strayBits.size() % 4 != 2) strayBits.pop_back();  // one byte in the last two characters
    // Two characters hold 12 bits and a byte takes 8, so the low four must be zero; 'B' is 1 and
    // sets the lowest. The loop may have dropped up to two characters, yet the row wants Damaged,
    // so stray bits count before missing bytes.
    strayBits.back() = 'B';  // a bit below that byte set
    // In "a length no text has", 36 characters give 27 bytes and the 37th only six bits.
    const struct {
        const char* name;
        std::string text;
        ReplayError want;
    } cases[] = {
        {"empty", "", ReplayError::NotAReplay},
        {"standard base64's plus", with(10, '+'), ReplayError::NotAReplay},
        {"standard base64's slash", with(10, '/'), ReplayError::NotAReplay},
        {"padding", r.text + "==", ReplayError::NotAReplay},
        {"a space", with(r.text.size() / 2, ' '), ReplayError::NotAReplay},
        {"a byte past ASCII", with(20, '\xc3'), ReplayError::NotAReplay},
        {"a length no text has", r.text.substr(0, 4 * 9 + 1), ReplayError::Truncated},
        {"cut short", r.text.substr(0, r.text.size() - 8), ReplayError::Truncated},
        {"bits past the last byte", strayBits, ReplayError::Damaged},
        {"a character changed", with(r.text.size() / 2, r.text[r.text.size() / 2] == 'A' ? 'B' : 'A'),
         ReplayError::Damaged},
    };
    for (const auto& c : cases) {
        // Begins as the recorded replay, so a refusal has to clear it, not just leave it alone.
        Replay read = r.replay;
        EXPECT_EQ(decodeReplayText(c.text.data(), c.text.size(), read), c.want) << c.name;
        EXPECT_TRUE(read.inputs.empty()) << c.name;
    }
}

}  // namespace

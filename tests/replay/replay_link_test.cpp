// A run shared as a link: the page's fragment carries the replay, and the
// page opened with it offers the very run, or refuses the link with one
// reason and plays on without it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "replay/replay_link.h"
#include "replay/replay_text.h"
#include "replay/replay_playback.h"
#include "recorded_play.h"

namespace {

// Members are built in the order declared, so the World exists before the constructor's body
// records on it: 600 frames of a sixtieth, ten seconds. The fragment is made from that same
// replay, which lets tests compare the two.
struct Shared {
    std::unique_ptr<World> world = std::make_unique<World>();
    Replay replay;
    std::string fragment;
    Shared() {
        replay = recorded_play::recordRun(*world, 600, 1.0f / 60.0f);
        fragment = replayLinkFragment(replay);
    }
};

// The replay's bytes with its build id changed and its check made good, as
// another build of the game would write them.
std::string fromAnotherBuild(const Replay& replay) {
    std::vector<unsigned char> bytes = encodeReplay(replay);
    constexpr size_t kBuildAt = 9;  // after "VZRP", the version and the length
    // XOR with a value that is not zero changes the byte whatever the id was. The new check has to
    // be taken after this, or the link would be refused as Damaged and never reach the build's own
    // reason.
    bytes[kBuildAt] ^= 0x5a;
    const uint32_t check = replayCheckOf(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<unsigned char>(check >> (8 * i));
    return kReplayLinkKey + replayBytesToText(bytes);
}

TEST(ReplayLink, TheSharedFragmentOffersTheVeryRun) {
    Shared s;
    ASSERT_GT(replayStepCount(s.replay), 0u);
    // rfind from position 0 can match only at the very start, so this asks whether the fragment
    // begins with the key.
    EXPECT_EQ(s.fragment.rfind("#replay=", 0), 0u);
    EXPECT_LT(s.fragment.size(), kReplayLinkMaxChars);
    const ReplayLink link = readReplayLink(s.fragment.data(), s.fragment.size());
    ASSERT_EQ(link.state, ReplayLinkState::Offered);
    EXPECT_EQ(link.error, ReplayError::None);
    EXPECT_EQ(replayLinkMessage(link), "");
    // Comparing the encoded bytes covers whatever a replay stores in one go, and compares floats
    // by their bits.
    EXPECT_EQ(encodeReplay(link.replay), encodeReplay(s.replay));
    // The run is checked on the World that recorded it, not on a new one.
    const ReplayCheck check = checkReplay(link.replay, *s.world);
    EXPECT_TRUE(check.matched);
    EXPECT_EQ(check.steps, replayStepCount(s.replay));
}

TEST(ReplayLink, APageOpenedWithoutAReplayOffersNothingAndSaysNothing) {
    // The key counts only whole, in this case and at the very start: "#replay" lacks its "=", and
    // "#x#replay=AAAA" has it too late. The key with nothing after it is another matter, refused
    // in the next test.
    for (const char* fragment : {"", "#", "#replay", "#REPLAY=AAAA", "#play=AAAA", "#x#replay=AAAA"}) {
        const ReplayLink link = readReplayLink(fragment, std::string(fragment).size());
        EXPECT_EQ(link.state, ReplayLinkState::None) << fragment;
        EXPECT_EQ(replayLinkMessage(link), "") << fragment;
    }
}

TEST(ReplayLink, ALinkThatCannotBeWatchedIsRefusedWithItsOneReason) {
    Shared s;
    std::string changed = s.fragment;
    const size_t middle = changed.size() / 2;
    // Swaps one letter of the alphabet for another, so the text still decodes and only the bytes
    // behind it can show the damage.
    changed[middle] = changed[middle] == 'A' ? 'B' : 'A';
    // One stray character, in a text whose length no encoding gives once it
    // is in: the character is the reason, not the length.
    std::string whole = s.fragment.substr(0, s.fragment.size() - (s.fragment.size() - 8) % 4);
    // The key is 8 characters, so whole carries a multiple of four after it. One more gives a
    // length such as 401, whose last character holds six bits and no full byte. With good
    // characters only, that length would read as Truncated.
    std::string strayDot = whole, straySpace = whole, strayAtEnd = whole + "=";
    strayDot.insert(middle, ".");
    straySpace.insert(12, " ");
    std::string padded(kReplayLinkMaxChars, 'A');
    // Overwrites as many characters as the key has, so the total stays exactly at the limit. The
    // A's left over decode to zero bytes, which do not begin with the magic.
    padded.replace(0, std::string(kReplayLinkKey).size(), kReplayLinkKey);
    // A link over the limit has a state of its own and error None, so error alone does not tell a
    // refused link from a good one. In the last row a whole, valid replay comes first, and the
    // length still decides.
    const struct {
        const char* name;
        std::string fragment;
        ReplayLinkState state;
        ReplayError error;
        const char* says;
    } cases[] = {
        {"nothing after the key", "#replay=", ReplayLinkState::Refused, ReplayError::NotAReplay, "not a"},
        {"a character changed", changed, ReplayLinkState::Refused, ReplayError::Damaged, "damaged"},
        {"cut short", s.fragment.substr(0, s.fragment.size() - 12), ReplayLinkState::Refused,
         ReplayError::Truncated, "cut short"},
        {"a stray dot", strayDot, ReplayLinkState::Refused, ReplayError::NotAReplay, "not a"},
        {"a stray space", straySpace, ReplayLinkState::Refused, ReplayError::NotAReplay, "not a"},
        {"padding base64url leaves out", strayAtEnd, ReplayLinkState::Refused, ReplayError::NotAReplay, "not a"},
        {"percent-encoded", "#replay=%41" + s.fragment.substr(11), ReplayLinkState::Refused,
         ReplayError::NotAReplay, "not a"},
        {"another build", fromAnotherBuild(s.replay), ReplayLinkState::Refused, ReplayError::OtherBuild,
         "another build"},
        {"as long as a link may be, but no replay", padded, ReplayLinkState::Refused, ReplayError::NotAReplay,
         "not a"},
        {"one past the longest link", padded + "A", ReplayLinkState::TooLong, ReplayError::None, "longer"},
        {"a replay made too long", s.fragment + std::string(kReplayLinkMaxChars, 'A'), ReplayLinkState::TooLong,
         ReplayError::None, "longer"},
    };
    for (const auto& c : cases) {
        const ReplayLink link = readReplayLink(c.fragment.data(), c.fragment.size());
        EXPECT_EQ(link.state, c.state) << c.name;
        EXPECT_EQ(link.error, c.error) << c.name;
        EXPECT_TRUE(link.replay.inputs.empty()) << c.name;
        const std::string message = replayLinkMessage(link);
        // Refused and TooLong share this opening; the words in says then tell the reasons apart.
        EXPECT_EQ(message.rfind("This replay link cannot be watched: ", 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
    }
}

}  // namespace

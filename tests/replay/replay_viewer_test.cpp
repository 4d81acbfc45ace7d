// Watching a replay: at any frame rate it ends where the run ended, it holds
// for hitstop where the recorded game held, and its pause, steps and skips
// land on the World the run had after that many steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "replay/replay_viewer.h"
#include "replay/replay_playback.h"
#include "game/step.h"
#include "recorded_play.h"

namespace {

constexpr int kRecordedFrames = 1500;
constexpr uint32_t kSkipSteps = 600;  // five seconds of steps

struct Watch {
    std::unique_ptr<World> recorded = std::make_unique<World>();
    std::unique_ptr<World> world = std::make_unique<World>();
    Replay replay;
    ReplayViewer viewer = {};

    explicit Watch(float recordFrameTime) {
        replay = recorded_play::recordRun(*recorded, kRecordedFrames, recordFrameTime);
        initWorld(*world);
        openViewer(viewer, replay, *world);
    }
    int frame(ViewerKeys keys = {}, float dt = kStep) { return viewerFrame(viewer, keys, dt); }
};

// The World's checksum after the replay's first n steps, stepped plainly.
uint32_t checksumAfter(const Replay& replay, uint32_t n) {
    auto world = std::make_unique<World>();
    initWorld(*world);
    startReplayRun(*world, replay);
    ReplayCursor cursor = {};
    InputFrame input;
    while (cursor.step < n && nextReplayInput(replay, cursor, input)) stepWorld(*world, input, kStep);
    return worldChecksum(*world);
}

TEST(ReplayViewer, WatchedAtAnyFrameRateItEndsWhereTheRunEnded) {
    Watch w(1.0f / 60.0f);
    const uint32_t total = replayStepCount(w.replay);
    ASSERT_GT(total, 1000u);
    EXPECT_EQ(w.replay.checksum, worldChecksum(*w.recorded));
    for (float dt : {1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.25f}) {
        SCOPED_TRACE(dt);
        openViewer(w.viewer, w.replay, *w.world);
        uint32_t stepped = 0;
        for (int i = 0; i < 100000 && !w.viewer.ended; ++i) stepped += static_cast<uint32_t>(w.frame({}, dt));
        ASSERT_TRUE(w.viewer.ended);
        EXPECT_EQ(stepped, total);
        EXPECT_EQ(worldChecksum(*w.world), w.replay.checksum);
        EXPECT_EQ(w.frame({}, dt), 0) << "an ended replay steps no further";
    }
}

TEST(ReplayViewer, HoldsForHitstopWhereTheRecordedGameHeld) {
    // Recorded at four steps a frame, a hit in a frame's first step held the
    // game only after its fourth; watched at one step a frame, the frames
    // that step nothing are the holds, at the very steps the recording held.
    Watch w(4.0f * kStep);
    ASSERT_FALSE(w.replay.holds.empty()) << "the recorded run was never held";
    std::set<uint32_t> heldAt;
    for (int i = 0; i < 100000 && !w.viewer.ended; ++i) {
        if (w.frame() == 0 && !w.viewer.ended) heldAt.insert(w.viewer.cursor.step);
    }
    EXPECT_EQ(heldAt, std::set<uint32_t>(w.replay.holds.begin(), w.replay.holds.end()));
}

TEST(ReplayViewer, PauseStepsAndSkipsLandOnTheRunsOwnWorld) {
    Watch w(1.0f / 60.0f);
    const uint32_t total = replayStepCount(w.replay);
    for (int i = 0; i < 240; ++i) w.frame();
    const uint32_t at = w.viewer.cursor.step;
    ASSERT_GT(at, 100u);

    struct Move {
        const char* name;
        ViewerKeys keys;
        bool paused;     // whether the viewer is paused when the key comes
        int64_t by;      // steps the cursor moves
    } moves[] = {
        {"pause", {true, false, false}, false, 0},
        {"a paused frame", {}, true, 0},
        {"one step on", {false, true, false}, true, 1},
        {"one step back", {false, false, true}, true, -1},
        {"one more step back", {false, false, true}, true, -1},
        {"go on, then skip ahead", {true, true, false}, true, kSkipSteps},
        {"skip back", {false, false, true}, false, -int64_t{kSkipSteps}},
        {"skip back past the start", {false, false, true}, false, -int64_t{at}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        ASSERT_EQ(w.viewer.paused, m.paused);
        const int64_t before = w.viewer.cursor.step;
        int64_t want = before + m.by;
        want = want < 0 ? 0 : want > total ? total : want;
        w.frame(m.keys, 0.0f);  // no time passes: only the key moves it
        EXPECT_EQ(w.viewer.cursor.step, static_cast<uint32_t>(want));
        EXPECT_EQ(worldChecksum(*w.world), checksumAfter(w.replay, static_cast<uint32_t>(want)));
    }
    // Skips ahead stop at the end.
    for (uint32_t from = 0; from < total; from += kSkipSteps) {
        EXPECT_FALSE(w.viewer.ended);
        w.frame({false, true, false}, 0.0f);
        EXPECT_EQ(w.viewer.cursor.step, std::min(from + kSkipSteps, total));
    }
    EXPECT_TRUE(w.viewer.ended);
    EXPECT_EQ(worldChecksum(*w.world), w.replay.checksum);
    // Back from the end plays again from there.
    w.frame({false, false, true}, 0.0f);
    EXPECT_FALSE(w.viewer.ended);
    EXPECT_GT(w.frame({}, 1.0f / 15.0f), 0);
}

}  // namespace

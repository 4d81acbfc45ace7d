// Recording through the frame loop, as the game records: whatever the frame
// times, pauses and restarts, each ended run's replay repeats it to the World
// it ended with.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/frame.h"
#include "replay/replay.h"
#include "replay/run_recorder.h"
#include "replay/replay_playback.h"

namespace {

struct Session {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<World> check = std::make_unique<World>();
    FrameLoop loop = {};
    RunRecorder recorder;
    uint32_t steps = 0;  // steps run since the last run start

    Session() {
        initWorld(*world);
        loop.recorder = &recorder;
    }
    void frame(const FrameKeys& keys, float dt) {
        const GameMode before = world->mode;
        const FrameResult r = runFrame(*world, loop, keys, dt);
        if (before != GameMode::Playing && world->mode == GameMode::Playing && before != GameMode::Paused) {
            steps = 0;
        }
        steps += static_cast<uint32_t>(r.steps);
    }
    // The latest finished run, checked by playing it back from its bytes.
    ReplayCheck replayLatest(RunEnd want) {
        EXPECT_FALSE(recorder.finished.empty());
        if (recorder.finished.empty()) return {};
        const Replay& run = recorder.finished.back();
        EXPECT_EQ(run.end, want);
        const std::vector<unsigned char> bytes = encodeReplay(run);
        Replay read;
        EXPECT_EQ(decodeReplay(bytes.data(), bytes.size(), read), ReplayError::None);
        return checkReplay(read, *check);
    }
};

FrameKeys keys(Vector2 mouse, bool launch = false, bool focus = false, bool walk = false) {
    FrameKeys k = {};
    k.mouse = mouse;
    k.keyboard.buttonPressed[MOUSE_BUTTON_LEFT] = launch;
    k.keyboard.buttonDown[MOUSE_BUTTON_RIGHT] = focus;
    k.keyboard.down[KEY_D] = walk;
    k.keyboard.down[KEY_S] = walk;
    return k;
}

FrameKeys only(int key) {
    FrameKeys k = {};
    k.mouse = {900.0f, 365.0f};
    k.keyboard.pressed[key] = true;
    return k;
}

// Frame times a game may see, the cap's 1/15 s and a stall past it among them.
constexpr float kFrameTimes[] = {1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 15.0f, 0.25f,
                                 1.0f / 240.0f, 1.0f / 120.0f};

// A second of mixed play: walking, launches at moving points, focus.
void play(Session& s, int frames, int salt) {
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i + salt);
        const Vector2 mouse = {700.0f + 300.0f * std::sin(0.07f * t), 365.0f + 200.0f * std::cos(0.05f * t)};
        s.frame(keys(mouse, i % 23 == 0, i % 31 > 20, i % 17 < 5), kFrameTimes[(i + salt) % 7]);
    }
}

// R while playing, and R on the pause panel (the pause is the frame's, not
// the run's: the replay ends where the last step left the World).
struct RestartCase {
    const char* name;
    bool fromPause;
};
constexpr RestartCase kRestarts[] = {{"R while playing", false}, {"R on the pause panel", true}};

TEST(RunRecorder, RestartEndsTheRunAndItsReplayRepeatsIt) {
    for (const RestartCase& c : kRestarts) {
        SCOPED_TRACE(c.name);
        Session s;
        s.frame(only(KEY_ENTER), 1.0f / 60.0f);
        play(s, 200, 0);
        s.frame(only(KEY_ESCAPE), 1.0f / 60.0f);  // paused: no steps, nothing recorded
        play(s, 20, 3);
        s.frame(only(KEY_ESCAPE), 1.0f / 60.0f);
        play(s, 200, 7);
        const uint32_t steps = s.steps;
        const uint32_t checksum = worldChecksum(*s.world);
        if (c.fromPause) {
            s.frame(only(KEY_ESCAPE), 1.0f / 60.0f);
            ASSERT_EQ(s.world->mode, GameMode::Paused);
            play(s, 5, 1);
        }
        ASSERT_TRUE(s.recorder.recording);
        s.frame(only(KEY_R), 1.0f / 60.0f);

        ASSERT_EQ(s.recorder.finished.size(), 1u);
        EXPECT_TRUE(s.recorder.recording) << "the restart began a run of its own";
        EXPECT_EQ(s.recorder.finished[0].checksum, checksum);
        EXPECT_EQ(replayStepCount(s.recorder.finished[0]), steps);
        const ReplayCheck check = s.replayLatest(RunEnd::Restarted);
        EXPECT_TRUE(check.matched);
        EXPECT_EQ(check.steps, steps);
    }
}

TEST(RunRecorder, LostRunEndsWhenIntegrityRunsOutAndNothingIsRecordedAfter) {
    Session s;
    s.frame(only(KEY_ENTER), 1.0f / 60.0f);
    // Standing still at the start, the Hosts' fire wears the body down.
    for (int i = 0; i < 60 * 600 && s.world->mode == GameMode::Playing; ++i) {
        s.frame(keys({900.0f, 365.0f}), 1.0f / 60.0f);
    }
    ASSERT_EQ(s.world->mode, GameMode::Lost);
    ASSERT_EQ(s.recorder.finished.size(), 1u);
    EXPECT_FALSE(s.recorder.recording);
    for (int i = 0; i < 30; ++i) s.frame(keys({500.0f, 300.0f}), 1.0f / 60.0f);
    EXPECT_EQ(replayStepCount(s.recorder.finished[0]), s.steps);
    const ReplayCheck check = s.replayLatest(RunEnd::Lost);
    EXPECT_TRUE(check.matched);

    // ENTER on the end panel begins the next run's recording.
    s.frame(only(KEY_ENTER), 1.0f / 60.0f);
    EXPECT_TRUE(s.recorder.recording);
    EXPECT_EQ(s.recorder.finished.size(), 1u);
    EXPECT_NE(s.recorder.run.rngAtStart, s.recorder.finished[0].rngAtStart)
        << "a new run continues the generator";
}

TEST(RunRecorder, NoRecorderNoRecording) {
    // The same frames with and without a recorder leave the same World.
    Session with;
    Session without;
    without.loop.recorder = nullptr;
    for (Session* s : {&with, &without}) {
        s->frame(only(KEY_ENTER), 1.0f / 60.0f);
        play(*s, 250, 5);
    }
    EXPECT_EQ(worldChecksum(*with.world), worldChecksum(*without.world));
    EXPECT_TRUE(without.recorder.finished.empty());
    EXPECT_FALSE(without.recorder.recording);
}

}  // namespace

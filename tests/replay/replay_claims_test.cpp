// A replay claims only what it plays: a run's recorded end is checked against
// the end the step reaches, and a replay that goes on after its run was won
// or lost is caught there, in the check and in the viewer alike.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/frame.h"
#include "replay/replay_playback.h"
#include "replay/replay_viewer.h"
#include "replay/run_recorder.h"

namespace {

// Standing still from the start: the Hosts' fire wears the body down.
Replay recordLostRun() {
    auto world = std::make_unique<World>();
    initWorld(*world);
    RunRecorder recorder;
    FrameLoop loop = {};
    loop.recorder = &recorder;
    FrameKeys keys = {};
    keys.keyboard.pressed[KEY_ENTER] = true;
    runFrame(*world, loop, keys, 1.0f / 60.0f);
    keys = {};
    keys.mouse = {900.0f, 365.0f};
    for (int i = 0; i < 60 * 600 && world->mode == GameMode::Playing; ++i) {
        runFrame(*world, loop, keys, 1.0f / 60.0f);
    }
    EXPECT_EQ(world->mode, GameMode::Lost);
    return recorder.finished.empty() ? Replay{} : recorder.finished.front();
}

// The replay as a crafter would seal it: encoded with a check made good, and
// read back as the game reads it.
Replay sealed(const Replay& replay) {
    const std::vector<unsigned char> bytes = encodeReplay(replay);
    Replay read;
    EXPECT_EQ(decodeReplay(bytes.data(), bytes.size(), read), ReplayError::None);
    return read;
}

TEST(ReplayClaims, TheCheckHoldsTheRecordedEndAndRefusesStepsAfterIt) {
    const Replay lost = recordLostRun();
    const uint32_t steps = replayStepCount(lost);
    ASSERT_GT(steps, 100u);
    ASSERT_EQ(lost.end, RunEnd::Lost);

    Replay calledWon = lost;
    calledWon.end = RunEnd::Won;
    Replay calledRestarted = lost;
    calledRestarted.end = RunEnd::Restarted;
    Replay goesOn = lost;
    goesOn.inputs.push_back(InputRun{InputFrame{{1.0f, 0.0f}, {640.0f, 360.0f}, true, false}, 1});
    Replay goesOnLong = calledWon;
    goesOnLong.inputs.back().steps += kReplayMaxSteps - steps;
    Replay cutBeforeTheEnd = lost;
    cutBeforeTheEnd.inputs.back().steps -= 1;
    if (cutBeforeTheEnd.inputs.back().steps == 0) cutBeforeTheEnd.inputs.pop_back();

    const struct {
        const char* name;
        Replay replay;
        bool matched;
        bool stepsAfterEnd;
        RunEnd played;
        uint32_t stepsRun;
    } cases[] = {
        {"as recorded", lost, true, false, RunEnd::Lost, steps},
        {"a lost run said to be won", calledWon, false, false, RunEnd::Lost, steps},
        {"a lost run said to be restarted", calledRestarted, false, false, RunEnd::Lost, steps},
        {"one step after the loss", goesOn, false, true, RunEnd::Lost, steps},
        {"four hours after the loss, said to be won", goesOnLong, false, true, RunEnd::Lost, steps},
        {"cut one step before the loss", cutBeforeTheEnd, false, false, RunEnd::Restarted, steps - 1},
    };
    auto world = std::make_unique<World>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayCheck check = checkReplay(sealed(c.replay), *world);
        EXPECT_EQ(check.matched, c.matched);
        EXPECT_EQ(check.stepsAfterEnd, c.stepsAfterEnd);
        EXPECT_EQ(check.end, c.played);
        EXPECT_EQ(check.steps, c.stepsRun);
    }
}

TEST(ReplayClaims, TheViewerEndsWhereTheRunEndedAndShowsNoStepsAfter) {
    Replay goesOn = recordLostRun();
    const uint32_t steps = replayStepCount(goesOn);
    goesOn.inputs.back().steps += 100000;
    goesOn = sealed(goesOn);
    auto world = std::make_unique<World>();
    initWorld(*world);
    ReplayViewer viewer = {};
    openViewer(viewer, goesOn, *world);
    int frames = 0;
    while (!viewer.ended && frames < 1000000) {
        viewerFrame(viewer, {}, 1.0f / 15.0f);
        ++frames;
    }
    ASSERT_TRUE(viewer.ended);
    EXPECT_EQ(viewer.cursor.step, steps);
    EXPECT_EQ(world->mode, GameMode::Lost);
    // A skip ahead from the end goes nowhere.
    viewerFrame(viewer, {false, true, false}, 0.0f);
    EXPECT_EQ(viewer.cursor.step, steps);
}

}  // namespace

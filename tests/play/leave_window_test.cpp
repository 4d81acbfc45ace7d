// The player leaving the window, through the real play loop and the window's
// own events: losing the focus, minimising or hiding it pauses a run under
// way; coming back leaves it paused until ESC. While it is minimised or
// hidden nothing is presented and each frame sleeps instead of spinning.
#include <gtest/gtest.h>

#include <cstdlib>

#include "play_driver.h"

namespace {

using namespace play_driver;

constexpr int kFramesAway = 5;

struct LeaveCase {
    const char* name;
    TestingWindowEvent leave;
    TestingWindowEvent comeBack;
    bool shownMeanwhile;  // the window is still on screen
};

const LeaveCase kLeaves[] = {
    {"focus lost", TESTING_FOCUS_LOST, TESTING_FOCUS_GAINED, true},
    {"minimised", TESTING_MINIMIZED, TESTING_RESTORED, false},
    {"hidden", TESTING_HIDDEN, TESTING_SHOWN, false},
};

class LeaveWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        ASSERT_TRUE(openPlay(session));
    }
    void TearDown() override { closePlay(session); }

    void runFrames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(playFrame(session));
    }

    PlaySession session = {};
};

TEST_F(LeaveWindow, LeavingPausesTheRunAndOnlyEscResumesIt) {
    for (const LeaveCase& c : kLeaves) {
        SCOPED_TRACE(c.name);
        World& world = *session.world;
        // The player is at the window, in a run.
        testingPushWindowEvent(TESTING_FOCUS_GAINED);
        pressKey(KEY_ENTER);
        ASSERT_GT(framesUntil(session, [&] { return world.mode == GameMode::Playing; }), 0);
        runFrames(kInputLatency);

        testingPushWindowEvent(c.leave);
        ASSERT_GT(framesUntil(session, [&] { return world.mode == GameMode::Paused; }), 0);
        const float clock = world.clock;
        const long presented = testingPresentedFrames();
        const long slept = testingOffScreenSleeps();
        runFrames(kFramesAway);
        EXPECT_EQ(world.clock, clock) << "the run went on while the player was away";
        if (!c.shownMeanwhile) {
            EXPECT_EQ(testingPresentedFrames(), presented) << "frames were drawn off screen";
            EXPECT_EQ(testingOffScreenSleeps(), slept + kFramesAway) << "frames spun off screen";
        } else {
            // Paused and still on screen: the pause panel stays on the window.
            EXPECT_TRUE(IsLastFrameOnScreen());
            EXPECT_EQ(testingOffScreenSleeps(), slept) << "frames slept on screen";
        }

        testingPushWindowEvent(c.comeBack);
        if (c.leave != TESTING_FOCUS_LOST) testingPushWindowEvent(TESTING_FOCUS_GAINED);
        runFrames(kInputLatency + 1);
        EXPECT_EQ(world.mode, GameMode::Paused) << "coming back is not ESC";
        if (!c.shownMeanwhile) {
            EXPECT_GT(testingPresentedFrames(), presented + 0) << "drawing resumed";
        }
        pressKey(KEY_ESCAPE);
        EXPECT_GT(framesUntil(session, [&] { return world.mode == GameMode::Playing; }), 0);
        pressKey(KEY_R);  // a fresh run for the next case
        runFrames(kInputLatency);
    }
}

// A window that never had the focus (as under the offscreen driver) was never
// left: its run plays on.
TEST_F(LeaveWindow, AWindowThatNeverHadTheFocusPlaysOn) {
    World& world = *session.world;
    pressKey(KEY_ENTER);
    ASSERT_GT(framesUntil(session, [&] { return world.mode == GameMode::Playing; }), 0);
    const float clock = world.clock;
    EXPECT_GT(framesUntil(session, [&] { return world.clock > clock + 0.05f; }), 0);
    EXPECT_EQ(world.mode, GameMode::Playing);
}

}  // namespace

// The end of a watched replay hands over to the player's own run alike on the
// desktop and in the page: ENTER, the keypad's ENTER or a click at the end
// take over, nothing else does and nothing before the end does; the run that
// follows is recorded where the session records.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform_testing.h"
#include "replay/run_recorder.h"
#include "game/watch_hand_over.h"

namespace {

class WatchHandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        ASSERT_TRUE(openPlay(session));
        open = true;
    }
    void TearDown() override {
        if (open) closePlay(session);
    }
    // The press, then the frames that read it; whether any took over.
    bool tookOver(int key, int button, bool ended) {
        startHandOver(handOver);
        if (key >= 0) {
            testingPushKey(key, true);
            testingPushKey(key, false);
        }
        if (button >= 0) {
            testingPushMouseButton(button, true);
            testingPushMouseButton(button, false);
        }
        bool took = false;
        for (int frame = 0; frame < 3; ++frame) {
            BeginDrawing();
            EndDrawing();
            took = sampleHandOver(handOver, ended).takeOver || took;
        }
        return took;
    }

    PlaySession session = {};
    WatchHandOver handOver = {};
    bool open = false;
};

TEST_F(WatchHandOverTest, TheSamePressesTakeOverAtTheEndOnly) {
    const struct {
        const char* name;
        int key;
        int button;
        bool takesOver;
    } presses[] = {
        {"ENTER", KEY_ENTER, -1, true},
        {"the keypad's ENTER", KEY_KP_ENTER, -1, true},
        {"a click", -1, MOUSE_BUTTON_LEFT, true},
        {"SPACE", KEY_SPACE, -1, false},
        {"a right click", -1, MOUSE_BUTTON_RIGHT, false},
        {"R", KEY_R, -1, false},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        EXPECT_FALSE(tookOver(p.key, p.button, false)) << "before the replay's end";
        EXPECT_EQ(tookOver(p.key, p.button, true), p.takesOver);
    }
}

TEST_F(WatchHandOverTest, TheRunTakenOverIsRecordedWhereTheSessionRecords) {
    RunRecorder recorder;
    session.loop.recorder = &recorder;
    session.loop.accumulator = 0.5;
    session.world->mode = GameMode::Title;
    takeOverFromReplay(session);
    EXPECT_EQ(session.world->mode, GameMode::Playing);
    EXPECT_TRUE(recorder.recording);
    EXPECT_EQ(session.loop.accumulator, 0.0);
    session.loop.recorder = nullptr;
}

}  // namespace

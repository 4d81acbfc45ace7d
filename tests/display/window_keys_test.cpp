// The real play loop and the window keys: F11 and Alt+ENTER switch borderless
// fullscreen on and off and are never game input, so Alt+ENTER on the title
// screen does not start a run while ENTER alone still does. The keypad's
// ENTER does all that ENTER does. The play window
// opens at the drawing size under the offscreen driver, so pointer events in
// window pixels are game pixels there.
#include <string>

#include "display_window.h"
#include "game/play.h"

namespace {

using namespace display;

// playFrame calls from a pushed event to the frame that acts on it: the event
// is drained at the end of the first, the second samples it.
constexpr int kInputLatency = 2;
constexpr int kPatience = 10;  // frames to wait for what should take two

class PlayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        useOffscreenDriver();
        // The title screen is silent: no sound device is needed, none is opened.
        setenv("ALSOFT_DRIVERS", "null", 0);
        testingKeepPresentedFrames(true);
        ASSERT_TRUE(openPlay(session));
        ASSERT_TRUE(playFrame(session));
    }
    void TearDown() override { closePlay(session); }

    bool borderless() const { return IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE); }
    GameMode mode() const { return session.world->mode; }

    // Frames until the borderless state reads `want`; 0 when it did not
    // within kPatience frames or the mode left the title screen meanwhile.
    int framesUntilBorderless(bool want) {
        for (int n = 1; n <= kPatience; ++n) {
            if (!playFrame(session) || mode() != GameMode::Title) return 0;
            if (borderless() == want) return n;
        }
        return 0;
    }

    void runFrames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(playFrame(session));
    }

    PlaySession session = {};
};

TEST_F(PlayWindow, OpensAtTheDrawingSizeAndTakesPointerPixelsAsGamePixels) {
    expectWindowAndDrawable(1280, 720);
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 720);
    EXPECT_FALSE(borderless());
    testingPushMouseMove(417.0f, 233.0f);
    runFrames(kInputLatency);
    EXPECT_EQ(session.last.input.mouse.x, 417.0f);
    EXPECT_EQ(session.last.input.mouse.y, 233.0f);
}

// How the modifier and the key fall across frames, in event order.
enum class Chord {
    None,         // the key alone
    Held,         // modifier down frames before the key, up frames after
    WithinFrame,  // modifier down and up around the key within one frame
    SplitFrames,  // modifier down in one frame; key down and modifier up in the next
};

struct WindowKeyCase {
    const char* name;
    int modifier;  // KEY_NULL for none
    int key;
    Chord chord;
};

const WindowKeyCase kWindowKeys[] = {
    {"F11", KEY_NULL, KEY_F11, Chord::None},
    {"left Alt+ENTER", KEY_LEFT_ALT, KEY_ENTER, Chord::Held},
    {"right Alt+ENTER", KEY_RIGHT_ALT, KEY_ENTER, Chord::Held},
    {"left Alt+ENTER within one frame", KEY_LEFT_ALT, KEY_ENTER, Chord::WithinFrame},
    {"left Alt+ENTER split across frames", KEY_LEFT_ALT, KEY_ENTER, Chord::SplitFrames},
    {"right Alt+ENTER split across frames", KEY_RIGHT_ALT, KEY_ENTER, Chord::SplitFrames},
    {"left Alt+keypad ENTER", KEY_LEFT_ALT, KEY_KP_ENTER, Chord::Held},
    {"right Alt+keypad ENTER within one frame", KEY_RIGHT_ALT, KEY_KP_ENTER, Chord::WithinFrame},
    {"left Alt+keypad ENTER split across frames", KEY_LEFT_ALT, KEY_KP_ENTER, Chord::SplitFrames},
};

TEST_F(PlayWindow, WindowKeysToggleBorderlessFullscreenAndNeverStartARun) {
    for (const WindowKeyCase& c : kWindowKeys) {
        for (bool want : {true, false}) {
            std::string name = std::string(c.name) + (want ? " on" : " off");
            if (c.chord != Chord::None) {
                testingPushKey(c.modifier, true);
                if (c.chord != Chord::WithinFrame) runFrames(kInputLatency);
            }
            testingPushKey(c.key, true);
            if (c.chord == Chord::SplitFrames) testingPushKey(c.modifier, false);
            testingPushKey(c.key, false);
            if (c.chord == Chord::WithinFrame) testingPushKey(c.modifier, false);
            EXPECT_GT(framesUntilBorderless(want), 0) << name;
            if (c.chord == Chord::Held) testingPushKey(c.modifier, false);
            runFrames(kInputLatency + 1);
            EXPECT_EQ(mode(), GameMode::Title) << name << ": no run started";
            EXPECT_EQ(borderless(), want) << name << ": toggled once";
            const TestingWindowSizes sizes = testingWindowSizes();
            EXPECT_EQ(sizes.window.width == 1280 && sizes.window.height == 720, !want) << name;
            Presented frame;
            EXPECT_EQ(frame.image.width, sizes.drawable.width) << name;
            EXPECT_EQ(frame.image.height, sizes.drawable.height) << name;
        }
    }
    testingPushKey(KEY_ENTER, true);
    testingPushKey(KEY_ENTER, false);
    runFrames(kInputLatency);
    EXPECT_EQ(mode(), GameMode::Playing) << "ENTER alone starts the run";
    EXPECT_FALSE(borderless());
}

struct StartCase {
    const char* name;
    int key;
    GameMode from;
};

const StartCase kStartKeys[] = {
    {"ENTER on the title screen", KEY_ENTER, GameMode::Title},
    {"keypad ENTER on the title screen", KEY_KP_ENTER, GameMode::Title},
    {"keypad ENTER on the won panel", KEY_KP_ENTER, GameMode::Won},
    {"keypad ENTER on the lost panel", KEY_KP_ENTER, GameMode::Lost},
};

TEST_F(PlayWindow, EitherEnterStartsARunFromTheTitleAndEndScreens) {
    for (const StartCase& c : kStartKeys) {
        session.world->mode = c.from;
        session.world->chamber = 4;  // as a run that ended there left it
        testingPushKey(c.key, true);
        testingPushKey(c.key, false);
        runFrames(kInputLatency);
        EXPECT_EQ(mode(), GameMode::Playing) << c.name;
        EXPECT_EQ(session.world->chamber, 1) << c.name;
        EXPECT_FALSE(borderless()) << c.name;
    }
}

// Alt let go before ENTER goes down, even within one frame, is no chord.
TEST_F(PlayWindow, EnterAfterAltWasLetGoStartsTheRun) {
    testingPushKey(KEY_LEFT_ALT, true);
    testingPushKey(KEY_LEFT_ALT, false);
    testingPushKey(KEY_ENTER, true);
    testingPushKey(KEY_ENTER, false);
    runFrames(kInputLatency);
    EXPECT_EQ(mode(), GameMode::Playing);
    EXPECT_FALSE(borderless());
}

TEST_F(PlayWindow, GameKeepsRunningInBorderlessFullscreen) {
    testingPushKey(KEY_F11, true);
    testingPushKey(KEY_F11, false);
    ASSERT_GT(framesUntilBorderless(true), 0);
    testingPushKey(KEY_ENTER, true);
    testingPushKey(KEY_ENTER, false);
    runFrames(kInputLatency);
    EXPECT_EQ(mode(), GameMode::Playing);
    // The pointer at the picture's centre aims at the drawing's centre.
    const TestingWindowSizes sizes = testingWindowSizes();
    testingPushMouseMove(float(sizes.window.width / 2), float(sizes.window.height / 2));
    runFrames(kInputLatency);
    EXPECT_NEAR(session.last.input.mouse.x, 640.0f, 1.0f);
    EXPECT_NEAR(session.last.input.mouse.y, 360.0f, 1.0f);
    EXPECT_TRUE(borderless());
}

}  // namespace

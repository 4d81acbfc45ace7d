// A controller driving the real play loop, headless: SDL's virtual joystick,
// opened by the layer as a game controller exactly like a pad on USB, under
// the offscreen video driver. Sticks, triggers and buttons go through SDL's
// event queue and the layer into the frame logic and the fixed step.
//
// Test windows never get the keyboard focus, and SDL keeps controller input
// from windows without it unless told otherwise, as the fixture does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/step.h"
#include "platform_audio/wave_capture.h"
#include "play/play_driver.h"

namespace {

using namespace play_driver;

constexpr float kBodySpeed = 215.0f;  // px/s, the body's full walk
constexpr float kReach = 240.0f;      // px, the stick's aim point from the body or the Round
constexpr Vector2 kBodyStart = {155.0f, 365.0f};
constexpr Color kCyan = {80, 240, 255, 255};  // NEEDLE: the body, its crosshair
constexpr int kCrosshairReach = 17;           // px from the aim point to a tick's far end
constexpr int kMeasureSteps = 32;      // the body walks at most 57 px
// Frames are drawn small, so that many run in the time a test may take, but
// for the frame that is looked at.
constexpr PixelSize kQuickScene = {320, 180};

float lengthOf(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vector2 unit(Vector2 v) { return {v.x / lengthOf(v), v.y / lengthOf(v)}; }

// The aim point lies on the ray from `from` along `way`, inside the drawing.
void expectOnRay(Vector2 point, Vector2 from, Vector2 way) {
    const Vector2 to = {point.x - from.x, point.y - from.y};
    EXPECT_GT(lengthOf(to), 60.0f);
    EXPECT_NEAR(unit(to).x, way.x, 1e-3f);
    EXPECT_NEAR(unit(to).y, way.y, 1e-3f);
    EXPECT_TRUE(point.x >= 0.0f && point.x < 1280.0f && point.y >= 0.0f && point.y < 720.0f);
}

PixelBox crosshairBox(Vector2 at) {
    return PixelBox{int(at.x) - kCrosshairReach, int(at.y) - kCrosshairReach,
                    int(at.x) + kCrosshairReach + 1, int(at.y) + kCrosshairReach + 1};
}

class PadPlay : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        wave_capture::useWaveDevice();
        testingKeepPresentedFrames(true);
        ASSERT_TRUE(openPlay(session));
        testingLimitScene(kQuickScene.width, kQuickScene.height);
    }
    void TearDown() override {
        for (int pad : pads) {
            testingUnplugPad(pad);
        }
        closePlay(session);
    }

    World& world() { return *session.world; }

    int plug() {
        const int pad = testingPlugPad();
        EXPECT_GE(pad, 0) << "no virtual controller";
        pads.push_back(pad);
        return pad;
    }
    void unplug(int pad) {
        testingUnplugPad(pad);
        pads.erase(std::find(pads.begin(), pads.end(), pad));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(playFrame(session));
        }
    }
    // Lets what was just set on a controller reach the game, and, during a
    // run, the fixed step: a short frame may run none and carry a press on.
    void settle() {
        frames(kInputLatency);
        for (int i = 0; i < kPatience && session.last.steps == 0; ++i) {
            if (world().mode != GameMode::Playing) return;
            frames(1);
        }
    }

    // A press and release, each read by its own frame: the frame after the
    // second acts on the press.
    void press(int pad, int button) {
        testingSetPadButton(pad, button, true);
        frames(1);
        testingSetPadButton(pad, button, false);
        frames(1);
    }

    // A run under way in chamber 1, the body at its start, nothing held.
    void startPlaying() {
        startRun(world());
        session.loop = FrameLoop{};
        frames(1);
    }

    // The frame as the player sees it, drawn at full size.
    Presented lookAtFrame() {
        testingLimitScene(0, 0);
        testingKeepPresentedFrames(true);
        frames(1);
        Presented frame = loadPresented();
        testingKeepPresentedFrames(false);
        testingLimitScene(kQuickScene.width, kQuickScene.height);
        EXPECT_EQ(frame.width, 1280) << "the frame could not be read back";
        return frame;
    }

    // The body's walk over some steps, as a share of full speed.
    float walkShare() {
        const Vector2 before = world().body.pos;
        int steps = 0;
        for (int i = 0; i < kPatience && steps < kMeasureSteps; ++i) {
            EXPECT_TRUE(playFrame(session));
            steps += session.last.steps;
        }
        EXPECT_GT(steps, 0);
        const Vector2 walked = {world().body.pos.x - before.x, world().body.pos.y - before.y};
        return lengthOf(walked) / (kBodySpeed * kStep * float(steps));
    }

    PlaySession session = {};
    std::vector<int> pads;
};

// ---- Walking ------------------------------------------------------------------

struct WalkCase {
    const char* what;
    Vector2 stick;
    int dpad;      // a d-pad button held, or GAMEPAD_BUTTON_UNKNOWN
    float share;   // of the body's full speed
    Vector2 way;   // unit direction of the walk, when it walks
};

const WalkCase kWalkCases[] = {
    {"a stick resting in its dead zone does not walk", {0.12f, -0.14f},
     GAMEPAD_BUTTON_UNKNOWN, 0.0f, {0.0f, 0.0f}},
    {"half tilt walks at half speed", {0.5f, 0.0f}, GAMEPAD_BUTTON_UNKNOWN, 0.5f,
     {1.0f, 0.0f}},
    {"full tilt walks at full speed", {0.0f, -1.0f}, GAMEPAD_BUTTON_UNKNOWN, 1.0f,
     {0.0f, -1.0f}},
    {"a square gate's corner is no faster than the keys", {1.0f, 1.0f},
     GAMEPAD_BUTTON_UNKNOWN, 1.0f, {0.70710678f, 0.70710678f}},
    {"the d-pad walks like the keys", {0.0f, 0.0f}, GAMEPAD_BUTTON_LEFT_FACE_DOWN, 1.0f,
     {0.0f, 1.0f}},
};

TEST_F(PadPlay, LeftStickAndDPadWalkTheBody) {
    const int pad = plug();
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.what);
        startPlaying();
        testingSetPadAxis(pad, GAMEPAD_AXIS_LEFT_X, c.stick.x);
        testingSetPadAxis(pad, GAMEPAD_AXIS_LEFT_Y, c.stick.y);
        if (c.dpad != GAMEPAD_BUTTON_UNKNOWN) testingSetPadButton(pad, c.dpad, true);
        settle();
        const Vector2 from = world().body.pos;
        EXPECT_NEAR(walkShare(), c.share, 0.01f);
        if (c.share > 0.0f) {
            const Vector2 way = unit({world().body.pos.x - from.x, world().body.pos.y - from.y});
            EXPECT_NEAR(way.x, c.way.x, 1e-3f);
            EXPECT_NEAR(way.y, c.way.y, 1e-3f);
        }
        testingSetPadAxis(pad, GAMEPAD_AXIS_LEFT_X, 0.0f);
        testingSetPadAxis(pad, GAMEPAD_AXIS_LEFT_Y, 0.0f);
        if (c.dpad != GAMEPAD_BUTTON_UNKNOWN) testingSetPadButton(pad, c.dpad, false);
        settle();
    }
}

// ---- Aiming and steering --------------------------------------------------------

// The right stick aims the housed body, the crosshair follows it, a trigger
// pull launches that way, the Round flies straight on with the stick let go
// and turns the way the stick points; the mouse takes the crosshair back.
TEST_F(PadPlay, RightStickAimsHousedAndSteersInFlight) {
    const int pad = plug();
    startPlaying();
    testingPushMouseMove(1000.0f, 200.0f);
    settle();
    EXPECT_EQ(session.last.input.mouse.x, 1000.0f) << "the mouse has the crosshair at first";

    const Vector2 downRight = {0.70710678f, 0.70710678f};
    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_X, downRight.x);
    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_Y, downRight.y);
    settle();
    const Vector2 housedAim = {kBodyStart.x + kReach * downRight.x, kBodyStart.y + kReach * downRight.y};
    {
        SCOPED_TRACE("housed, stick tilted");
        EXPECT_NEAR(session.last.input.mouse.x, housedAim.x, 1e-2f);
        EXPECT_NEAR(session.last.input.mouse.y, housedAim.y, 1e-2f);
        EXPECT_NEAR(world().body.aim.x, downRight.x, 1e-3f);
        EXPECT_NEAR(world().body.aim.y, downRight.y, 1e-3f);
        const Presented frame = lookAtFrame();
        ASSERT_EQ(frame.height, 720);
        EXPECT_GT(frame.countNear(crosshairBox(housedAim), kCyan, 16), 30) << "no crosshair at the stick's point";
        EXPECT_EQ(frame.countNear(crosshairBox({1000.0f, 200.0f}), kCyan, 16), 0) << "a crosshair at the mouse";
    }

    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_X, 0.0f);
    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_Y, 0.0f);
    settle();
    frames(10);
    {
        SCOPED_TRACE("housed, stick let go: the aim stays");
        EXPECT_NEAR(session.last.input.mouse.x, housedAim.x, 1e-2f);
        EXPECT_NEAR(session.last.input.mouse.y, housedAim.y, 1e-2f);
        EXPECT_FALSE(world().round.inFlight);
    }

    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f);
    settle();
    ASSERT_TRUE(world().round.inFlight) << "the trigger pull launched nothing";
    EXPECT_NEAR(unit(world().round.vel).x, downRight.x, 1e-3f);
    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_TRIGGER, -1.0f);
    {
        SCOPED_TRACE("in flight, stick let go: straight on");
        // Until the Round banks off the arena's floor, however few frames that takes.
        int checked = 0;
        for (int i = 0; i < 8; ++i, ++checked) {
            const Round before = world().round;
            ASSERT_TRUE(playFrame(session));
            ASSERT_TRUE(world().round.inFlight);
            if (world().round.banks != before.banks) break;
            expectOnRay(session.last.input.mouse, before.pos, unit(before.vel));
            EXPECT_NEAR(unit(world().round.vel).x, downRight.x, 1e-3f);
            EXPECT_NEAR(unit(world().round.vel).y, downRight.y, 1e-3f);
        }
        EXPECT_GE(checked, 2);
    }

    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_Y, -1.0f);
    frames(1);
    {
        SCOPED_TRACE("in flight, stick up: the Round turns up");
        bool turned = false;
        for (int i = 0; i < kPatience && !turned; ++i) {
            const Round before = world().round;
            ASSERT_TRUE(playFrame(session));
            ASSERT_TRUE(world().round.inFlight);
            expectOnRay(session.last.input.mouse, before.pos, {0.0f, -1.0f});
            if (session.last.steps > 0 && world().round.banks == before.banks) {
                EXPECT_LT(unit(world().round.vel).y, unit(before.vel).y - 0.01f);
                turned = true;
            }
        }
        EXPECT_TRUE(turned);
    }

    testingPushMouseMove(1000.0f, 250.0f);
    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_Y, 0.0f);
    settle();
    EXPECT_EQ(session.last.input.mouse.x, 1000.0f) << "moving the mouse hands the crosshair back";
    EXPECT_EQ(session.last.input.mouse.y, 250.0f);
}

// ---- Buttons and triggers ---------------------------------------------------------

struct ButtonCase {
    const char* what;
    GameMode before;
    int button;
    GameMode after;
    bool restarts;
    bool launches;
    bool shakeToggles;
};

const ButtonCase kButtonCases[] = {
    {"A on the title starts a run and does not launch", GameMode::Title,
     GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GameMode::Playing, true, false, false},
    {"START on the title starts a run, unpaused, and does not launch", GameMode::Title,
     GAMEPAD_BUTTON_MIDDLE_RIGHT, GameMode::Playing, true, false, false},
    {"START on the lost panel starts a run", GameMode::Lost, GAMEPAD_BUTTON_MIDDLE_RIGHT,
     GameMode::Playing, true, false, false},
    {"START pauses a run", GameMode::Playing, GAMEPAD_BUTTON_MIDDLE_RIGHT, GameMode::Paused,
     false, false, false},
    {"START resumes it", GameMode::Paused, GAMEPAD_BUTTON_MIDDLE_RIGHT, GameMode::Playing, false,
     false, false},
    {"BACK restarts", GameMode::Playing, GAMEPAD_BUTTON_MIDDLE_LEFT, GameMode::Playing, true,
     false, false},
    {"Y switches reduced shake", GameMode::Playing, GAMEPAD_BUTTON_RIGHT_FACE_UP,
     GameMode::Playing, false, false, true},
    {"A launches", GameMode::Playing, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GameMode::Playing, false,
     true, false},
    {"the right shoulder launches", GameMode::Playing, GAMEPAD_BUTTON_RIGHT_TRIGGER_1,
     GameMode::Playing, false, true, false},
};

TEST_F(PadPlay, ButtonsActAsTheirKeys) {
    const int pad = plug();
    settle();
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.what);
        if (c.before != GameMode::Title) startRun(world());
        world().mode = c.before;
        world().score = 777;
        const bool shake = world().reduceShake;
        press(pad, c.button);
        EXPECT_EQ(world().mode, c.after);
        EXPECT_EQ(world().score == 0, c.restarts);
        EXPECT_EQ(world().reduceShake != shake, c.shakeToggles);
        frames(6);
        EXPECT_EQ(world().mode, c.after) << "one press changes the mode once";
        EXPECT_EQ(world().round.inFlight, c.launches);
    }
}

// A trigger held launches once, on its pull: with the Round home again and
// the trigger still held, nothing launches until it is let go and pulled
// again. The left trigger and shoulder hold focus.
TEST_F(PadPlay, TriggersActOnThePullAndHold) {
    const int pad = plug();
    startPlaying();
    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_TRIGGER, 0.8f);
    settle();
    ASSERT_TRUE(world().round.inFlight);
    world().round.inFlight = false;
    frames(8);
    EXPECT_FALSE(world().round.inFlight) << "a held trigger launched again";
    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_TRIGGER, -0.3f);  // below the release point
    settle();
    testingSetPadAxis(pad, GAMEPAD_AXIS_RIGHT_TRIGGER, 0.2f);
    settle();
    EXPECT_TRUE(world().round.inFlight) << "a second pull launched nothing";

    struct Focus {
        const char* what;
        int axis;
        int button;
    };
    for (const Focus& f : {Focus{"left trigger", GAMEPAD_AXIS_LEFT_TRIGGER, -1},
                           Focus{"left shoulder", -1, GAMEPAD_BUTTON_LEFT_TRIGGER_1}}) {
        SCOPED_TRACE(f.what);
        EXPECT_FALSE(session.last.input.focusHeld);
        if (f.axis >= 0) testingSetPadAxis(pad, f.axis, 1.0f);
        if (f.button >= 0) testingSetPadButton(pad, f.button, true);
        settle();
        for (int i = 0; i < 4; ++i) {
            frames(1);
            EXPECT_TRUE(session.last.input.focusHeld);
        }
        if (f.axis >= 0) testingSetPadAxis(pad, f.axis, -1.0f);
        if (f.button >= 0) testingSetPadButton(pad, f.button, false);
        settle();
        EXPECT_FALSE(session.last.input.focusHeld);
    }
}

// ---- Plugging in and out ----------------------------------------------------------

TEST_F(PadPlay, PluggingInAndOutDuringPlay) {
    testingPushKey(KEY_ENTER, true);
    testingPushKey(KEY_ENTER, false);
    settle();
    ASSERT_EQ(world().mode, GameMode::Playing);

    const int first = plug();
    testingSetPadAxis(first, GAMEPAD_AXIS_LEFT_X, 1.0f);
    settle();
    EXPECT_NEAR(walkShare(), 1.0f, 0.01f) << "a controller plugged in during play walks";

    {
        SCOPED_TRACE("out and another in within one frame");
        unplug(first);
        plug();
        settle();
        EXPECT_EQ(world().mode, GameMode::Paused) << "unplugging the playing controller pauses";
    }
    const int replacement = pads.back();
    press(replacement, GAMEPAD_BUTTON_MIDDLE_RIGHT);
    EXPECT_EQ(world().mode, GameMode::Playing) << "the new controller's START resumes";

    const int second = plug();
    testingSetPadAxis(second, GAMEPAD_AXIS_LEFT_X, -1.0f);
    settle();
    EXPECT_NEAR(walkShare(), 0.0f, 1e-6f) << "a second controller plugged in does not take over";
    testingSetPadAxis(second, GAMEPAD_AXIS_LEFT_X, 0.0f);

    unplug(replacement);
    settle();
    EXPECT_EQ(world().mode, GameMode::Paused);
    press(second, GAMEPAD_BUTTON_MIDDLE_RIGHT);
    EXPECT_EQ(world().mode, GameMode::Playing) << "the one still plugged in plays on";

    world().mode = GameMode::Title;
    unplug(second);
    settle();
    EXPECT_EQ(world().mode, GameMode::Title) << "unplugging outside a run does nothing";
}

}  // namespace

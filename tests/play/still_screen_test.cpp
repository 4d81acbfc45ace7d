// A still screen keeps its picture: while the pause or an end panel shows
// and nothing in it moves, the play loop presents nothing and the window
// keeps the last frame; anything that changes the picture (a key, the
// pointer, a fading shake, the window system) draws again in the frame that
// sees it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "play_driver.h"

namespace {

using namespace play_driver;

constexpr int kStillFrames = 6;
constexpr Color kCyan = {80, 240, 255, 255};  // the "PAUSED" title
constexpr PixelBox kPausedTitle = {400, 248, 880, 310};

// ---- The comparison, without a window ----------------------------------------

FrameKeys restingKeys() {
    FrameKeys keys = {};
    keys.mouse = Vector2{700.0f, 400.0f};
    return keys;
}

// `prepare` alters the World or the keys once a first frame has been remembered, and `same` is the
// answer samePicture must then give for the second frame.
struct Change {
    const char* name;
    void (*prepare)(World& world, FrameKeys& keys);  // between the shown frame and the next
    bool same;
    bool phone = false;  // the next frame drawn in the phone layout
};

// The two rows that expect true matter as much as the others: a comparison that called each frame
// new would pass the rest while a paused game went on drawing.
const Change kChanges[] = {
    {"nothing", [](World&, FrameKeys&) {}, true},
    {"pointer moved a pixel", [](World&, FrameKeys& k) { k.mouse.x += 1.0f; }, false},
    {"pointer moved a fraction", [](World&, FrameKeys& k) { k.mouse.y += 0.25f; }, false},
    {"focus held", [](World&, FrameKeys& k) { k.keyboard.buttonDown[MOUSE_BUTTON_RIGHT] = true; }, false},
    {"ESC resumes", [](World&, FrameKeys& k) { k.keyboard.pressed[KEY_ESCAPE] = true; }, false},
    {"R restarts", [](World&, FrameKeys& k) { k.keyboard.pressed[KEY_R] = true; }, false},
    {"F1 switches the shake label", [](World&, FrameKeys& k) { k.keyboard.pressed[KEY_F1] = true; }, false},
    {"a shake fading", [](World& w, FrameKeys&) { w.shakeTrauma = 0.3f; }, false},
    {"a flash fading", [](World& w, FrameKeys&) { w.flash = 0.5f; }, false},
    {"hitstop counting down", [](World& w, FrameKeys&) { w.hitstop = 0.05f; }, false},
    {"a held key that does nothing while paused", [](World&, FrameKeys& k) { k.keyboard.down[KEY_W] = true; },
     true},
    // The stick and the aim ring are drawn from the fingers.
    {"a finger landing", [](World&, FrameKeys& k) {
         k.touch.count = 1;
         k.touch.points[0] = TouchPoint{7, Vector2{900.0f, 400.0f}, false};
     }, false},
    {"the same picture in the phone layout", [](World&, FrameKeys&) {}, false, true},
    // The panel's key line changes to the controller's words.
    {"a controller's stick leant", [](World&, FrameKeys& k) {
         k.pad.present = true;
         // raylib reports a released trigger as -1 and a fully pulled one as 1, so the 0 of a
         // cleared pad would read as half pulled. Both are put at rest to leave the stick as the
         // one thing that moved.
         k.pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
         k.pad.axis[GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
         k.pad.axis[GAMEPAD_AXIS_LEFT_X] = 1.0f;
     }, false},
};

TEST(SamePicture, APausedFrameRepeatsUntilSomethingInItChanges) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        World world = {};
        initWorld(world);
        startRun(world);
        world.mode = GameMode::Paused;
        FrameLoop loop = {};
        ShownPicture shown = {};
        openShownPicture(shown);
        FrameKeys keys = restingKeys();
        FrameResult frame = runFrame(world, loop, keys, kFrameTime);
        PictureInputs picture = pictureInputs(frame, loop.touch, false);
        EXPECT_FALSE(samePicture(shown, world, picture)) << "nothing was shown yet";
        rememberPicture(shown, world, picture);

        // Has to come after rememberPicture and before the next runFrame: earlier, the change
        // would be in the remembered picture too; later, the second frame would not have seen it.
        change.prepare(world, keys);
        frame = runFrame(world, loop, keys, kFrameTime);
        picture = pictureInputs(frame, loop.touch, change.phone);
        EXPECT_EQ(samePicture(shown, world, picture), change.same);
        closeShownPicture(shown);
    }
}

// The end panel names SHARE only while the page offers it.
TEST(SamePicture, WhatThePageOffersIsPartOfThePicture) {
    World world = {};
    initWorld(world);
    startRun(world);
    world.mode = GameMode::Lost;
    FrameLoop loop = {};
    ShownPicture shown = {};
    openShownPicture(shown);
    const FrameKeys keys = restingKeys();
    FrameResult frame = runFrame(world, loop, keys, 1.0f / 60.0f);
    rememberPicture(shown, world, pictureInputs(frame, loop.touch, false, PageOffers{}));
    frame = runFrame(world, loop, keys, 1.0f / 60.0f);
    // The same frame is judged twice, so the two different answers can come from PageOffers alone.
    EXPECT_TRUE(samePicture(shown, world, pictureInputs(frame, loop.touch, false, PageOffers{})));
    EXPECT_FALSE(samePicture(shown, world, pictureInputs(frame, loop.touch, false, PageOffers{true, false})));
    closeShownPicture(shown);
}

// Keys and frame time stay the same for four frames, and each is compared with the one just before
// it. The first is left out because nothing has been shown by then.
TEST(SamePicture, TheTitleAndPlayNeverRepeat) {
    for (GameMode mode : {GameMode::Title, GameMode::Playing}) {
        World world = {};
        initWorld(world);
        // `mode` is not written to the World: the Title pass takes the mode initWorld leaves, and
        // the Playing pass gets its own from startRun.
        if (mode == GameMode::Playing) startRun(world);
        FrameLoop loop = {};
        ShownPicture shown = {};
        openShownPicture(shown);
        const FrameKeys keys = restingKeys();
        for (int i = 0; i < 4; ++i) {
            const FrameResult frame = runFrame(world, loop, keys, 1.0f / 60.0f);
            const PictureInputs picture = pictureInputs(frame, loop.touch, false);
            if (i > 0) {
                EXPECT_FALSE(samePicture(shown, world, picture)) << "frame " << i;
            }
            rememberPicture(shown, world, picture);
        }
        closeShownPicture(shown);
    }
}

// ---- The real loop ------------------------------------------------------------

class StillScreen : public ::testing::Test {
protected:
    // Leaves the session on a paused run that has stopped presenting, the state the tests start
    // from. The drivers are named before openPlay because SDL and OpenAL Soft read them as they
    // start; the 0 keeps a driver the environment has already chosen.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        testingKeepPresentedFrames(true);
        ASSERT_TRUE(openPlay(session));
        pressKey(KEY_ENTER);
        ASSERT_GT(framesUntil(session, [&] { return session.world->mode == GameMode::Playing; }), 0);
        // Queued ahead of ESC, so the pointer move comes before the pause. (640, 600) also differs
        // from the (300, 500) a later test moves to, which makes that move a real change.
        testingPushMouseMove(640.0f, 600.0f);
        pressKey(KEY_ESCAPE);
        ASSERT_GT(framesUntil(session, [&] { return session.world->mode == GameMode::Paused; }), 0);
        // Until the chamber's own shake and flash have faded.
        ASSERT_GT(framesUntil(session, [&] { return framePresented() == false; }, 600), 0);
    }
    // gtest runs this even after a fatal failure in SetUp, so closePlay can be given a session
    // that did not open. Keeping frames is switched outside the session, so closing the session is
    // followed by switching it off.
    void TearDown() override {
        closePlay(session);
        testingKeepPresentedFrames(false);
    }

    // Runs one frame; whether it put a picture on the window.
    bool framePresented() {
        // The answer is whether the count of presented frames rose across one playFrame. EXPECT is
        // used because gtest's ASSERT cannot stand in a function that returns a value.
        const long before = testingPresentedFrames();
        EXPECT_TRUE(playFrame(session));
        return testingPresentedFrames() > before;
    }

    // Runs frames until the World shows `seen`; whether that frame presented.
    template <typename Seen>
    bool presentedWhen(Seen seen) {
        // A frame is run before `seen` is asked, so the result belongs to the very frame in which
        // the change showed. The screen has to be still on entry: a picture drawn in an earlier
        // frame is reported as a failure, though the wait goes on.
        for (int n = 0; n < kPatience; ++n) {
            const bool presented = framePresented();
            if (seen()) return presented;
            if (presented) ADD_FAILURE() << "a frame was drawn before the change reached the game";
        }
        ADD_FAILURE() << "the change never reached the game";
        return false;
    }

    void expectStill() {
        for (int i = 0; i < kStillFrames; ++i) EXPECT_FALSE(framePresented()) << "frame " << i;
        EXPECT_TRUE(IsLastFrameOnScreen());
    }

    PlaySession session = {};
};

TEST_F(StillScreen, APausedRunKeepsItsPanelOnTheWindow) {
    expectStill();
    EXPECT_GT(loadPresented().countNear(kPausedTitle, kCyan, 12), 400) << "the panel is not shown";
}

TEST_F(StillScreen, InputThatChangesThePictureDrawsInTheFrameThatSeesIt) {
    World& world = *session.world;
    expectStill();
    testingPushMouseMove(300.0f, 500.0f);
    EXPECT_TRUE(presentedWhen([&] { return session.last.input.mouse.x == 300.0f; }));
    expectStill();

    pressKey(KEY_F1);
    EXPECT_TRUE(presentedWhen([&] { return world.reduceShake; }));
    expectStill();

    pressKey(KEY_ESCAPE);
    EXPECT_TRUE(presentedWhen([&] { return world.mode == GameMode::Playing; }));
    for (int i = 0; i < kStillFrames; ++i) EXPECT_TRUE(framePresented()) << "play is drawn";
}

TEST_F(StillScreen, RestartFromTheLostPanelDraws) {
    World& world = *session.world;
    // Put straight into the World while the window still holds the Paused panel, so the next frame
    // has a different panel to draw.
    world.mode = GameMode::Lost;
    EXPECT_TRUE(framePresented()) << "the end panel is drawn";
    expectStill();
    pressKey(KEY_R);
    EXPECT_TRUE(presentedWhen([&] { return world.mode == GameMode::Playing; }));
}

TEST_F(StillScreen, AFadingShakeDrawsUntilItHasFaded) {
    World& world = *session.world;
    world.shakeTrauma = 0.25f;
    int frames = 0;
    int drawn = 0;
    bool lastDrawn = false;
    // `frames` is raised only while the shake is above zero, so at a normal end it equals the
    // frames run. If the shake does not fade, the last test of the limit raises it to 1001 while
    // `drawn` is at most 1000, and the comparison below fails.
    while (world.shakeTrauma > 0.0f && frames++ < 1000) {
        lastDrawn = framePresented();
        drawn += lastDrawn ? 1 : 0;
    }
    EXPECT_EQ(drawn, frames) << "a frame of the fading shake was not drawn";
    EXPECT_TRUE(lastDrawn) << "the frame the shake reached zero in";
    expectStill();
}

struct WindowTouch {
    const char* name;
    void (*touch)();
};

// The resize is not undone, so the row after it runs in the 1000 by 600 window.
const WindowTouch kTouches[] = {
    {"exposed", [] { testingPushWindowEvent(TESTING_EXPOSED); }},
    {"resized", [] { testingResizeWindow(1000, 600); }},
    {"minimised and restored",
     [] {
         testingPushWindowEvent(TESTING_MINIMIZED);
         testingPushWindowEvent(TESTING_RESTORED);
     }},
};

TEST_F(StillScreen, TheWindowSystemTouchingTheWindowDrawsItAgain) {
    for (const WindowTouch& touch : kTouches) {
        SCOPED_TRACE(touch.name);
        expectStill();
        touch.touch();
        bool drawn = false;
        // Allows one frame more than the usual input latency and stops at the first one drawn. The
        // results of the next few frames are ignored, so that expectStill does not take a late
        // second event for needless drawing.
        for (int n = 0; n < kInputLatency + 1 && !drawn; ++n) drawn = framePresented();
        EXPECT_TRUE(drawn);
        // The window system may tell of one change in events a frame apart.
        for (int n = 0; n < kInputLatency; ++n) framePresented();
        expectStill();
    }
}

}  // namespace

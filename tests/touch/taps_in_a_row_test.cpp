// Taps one after another, each made once the previous flight is over, run
// the whole way a browser's touch events go: into the layer's touch state
// between frames, read by the frame as the play loop reads it, and let go
// at the frame's end. Every one of them must launch, toward its own point,
// whether the browser reuses a finger's identifier or gives each a new one,
// and whether the tap falls inside one frame or spans a few. A tap made in
// the hitstop that ends a flight is among them.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frame.h"
#include "input/touch_input.h"
#include "platform/core/touch_state.h"

namespace {

constexpr float kSixtyHz = 1.0f / 60.0f;
constexpr int kTaps = 12;

TouchKeys sampledTouch() {
    TouchKeys touch = {};
    for (int i = 0; i < GetTouchPointCount() && touch.count < kTouchSlots; ++i) {
        touch.points[touch.count++] =
            TouchPoint{GetTouchPointId(i), GetTouchPosition(i), IsTouchPointLifted(i)};
    }
    return touch;
}

void playFrame(World& world, FrameLoop& loop) {
    FrameKeys keys = {};
    keys.mouse = {640.0f, 360.0f};  // a mouse that never moves
    keys.touch = sampledTouch();
    runFrame(world, loop, keys, kSixtyHz);
    touchEndFrame();
}

// Marks the Round's origin before a tap: a launch sets it to the body, even
// one whose flight ends in the same frame against a wall close by.
constexpr Vector2 kNoLaunch = {-1.0f, -1.0f};

bool launchedSince(const World& world) { return world.round.origin.x != kNoLaunch.x; }

struct TapCase {
    const char* what;
    bool newIdEachTap;
    int framesHeld;  // 0: the finger lands and lifts between two frames
};

const TapCase kTapCases[] = {
    {"one identifier, taps inside a frame", false, 0},
    {"a new identifier each tap, taps inside a frame", true, 0},
    {"one identifier, taps held over three frames", false, 3},
    {"a new identifier each tap, taps held over three frames", true, 3},
};

// Points across the arena, the stick's side among them, top to bottom.
Vector2 tapPoint(int n) {
    const float xs[] = {1000.0f, 380.0f, 760.0f, 250.0f};
    return {xs[n % 4], 140.0f + 90.0f * (n % 5)};
}

TEST(TapsInARow, EveryTapAfterAFlightLaunchesTowardItsPoint) {
    for (const TapCase& c : kTapCases) {
        SCOPED_TRACE(c.what);
        static World world;
        initWorld(world);
        startRun(world);
        world.introTimer = 0.0f;
        FrameLoop loop = {};
        loop.device = InputDevice::Touch;
        touchReleaseAll();
        int launched = 0;
        int afterHitstop = 0;
        int aimed = 0;
        for (int n = 0; n < kTaps; ++n) {
            SCOPED_TRACE(testing::Message() << "tap " << n);
            world.integrity = 3;  // the Hosts' shots end no run here
            // A chamber the taps cleared takes no launch until the next one is set up.
            for (int f = 0; f < 600 && (world.round.inFlight || world.clearTimer > 0.0f); ++f) {
                playFrame(world, loop);
            }
            ASSERT_FALSE(world.round.inFlight) << "the flight never ended";
            ASSERT_EQ(world.mode, GameMode::Playing);
            afterHitstop += world.hitstop > 0.0f;
            world.round.origin = kNoLaunch;
            const int id = c.newIdEachTap ? 100 + n : 7;
            const Vector2 p = tapPoint(n);
            touchPointDown(id, p);
            for (int f = 0; f < c.framesHeld; ++f) playFrame(world, loop);
            touchPointUp(id, p);
            for (int f = 0; f < 30 && !launchedSince(world); ++f) playFrame(world, loop);
            if (!launchedSince(world)) continue;
            ++launched;
            // A flight over within the frame it began in (a wall or a Host close
            // by) has let later steps turn the body: its aim says nothing.
            if (!world.round.inFlight) continue;
            ++aimed;
            const Vector2 body = world.round.origin;
            const float want = std::atan2(p.y - body.y, p.x - body.x);
            const float got = std::atan2(world.body.aim.y, world.body.aim.x);
            EXPECT_NEAR(got, want, 1e-3f) << "launched away from the tap";
        }
        EXPECT_EQ(launched, kTaps);
        EXPECT_GE(aimed, kTaps - 2) << "too few launches to judge their aim";
        EXPECT_GT(afterHitstop, 0) << "no tap fell in a flight's closing hitstop";
    }
}

}  // namespace

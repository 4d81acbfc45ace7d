// The frame's fixed-step loop: the frame-time cap, the eight-step limit, the
// accumulator, hitstop, and the launch press carried to a later frame's first
// step at frame rates above 120.
#include "frame_keys.h"
#include "sim_fixture.h"

namespace {

// Drives runFrame with scripted keys and chosen frame times against one World and one FrameLoop,
// and checks how many steps each frame runs and what is left over. A step is 1/120 s, so a frame
// at 144 per second is shorter than a step and a fresh loop's first frame runs none. The launch
// tests use that gap, and hitstop, to separate a press from the step that acts on it. The leftover
// time stays in loop.accumulator, and alpha is that time as a fraction of a step.
constexpr float k144Hz = 1.0f / 144.0f;

class FixedStepLoopTest : public SimTest {
protected:
    // Resets the world but not loop, so a test that calls this again must also replace loop.
    void SetUp() override {
        SimTest::SetUp();
        startRun(world);
    }
    FrameResult frame(const std::vector<Key>& keys = {}, float dt = k144Hz) {
        return runFrame(world, loop, keysOf(keys), dt);
    }
    FrameLoop loop = {};
};

// One second would be 120 steps. Only 8 run and the other 112 are dropped, not owed to later
// frames, so the accumulator ends at 0.
TEST_F(FixedStepLoopTest, OneSecondStallRunsEightSteps) {
    const FrameResult r = frame({}, 1.0f);
    EXPECT_EQ(r.steps, 8);
    EXPECT_EQ(loop.accumulator, 0.0);
    EXPECT_EQ(r.alpha, 0.0f);
    EXPECT_FLOAT_EQ(world.clock, 8.0f * kStep);
}

TEST_F(FixedStepLoopTest, RemainderBeyondEightStepsStaysInTheAccumulator) {
    // 0.005 + 1/15 s is eight steps plus 0.005 s. That remainder is under one step and is kept,
    // giving alpha 0.005 * 120 = 0.6.
    loop.accumulator = 0.005;
    const FrameResult r = frame({}, 1.0f / 15.0f);
    EXPECT_EQ(r.steps, 8);
    EXPECT_NEAR(loop.accumulator, 0.005, 1e-9);
    EXPECT_NEAR(r.alpha, 0.6f, 1e-4f);
}

TEST_F(FixedStepLoopTest, AccumulatorCarriesBetweenFramesAt144Hz) {
    // A frame is 120/144 = 0.833 of a step, so the sums run 0.833, 1.667, 1.5, 1.333, 1.167, with
    // a whole step taken off whenever one is reached. A sixth frame would land on exactly 1, where
    // rounding would decide the count.
    const int expectedSteps[] = {0, 1, 1, 1, 1};
    for (int expected : expectedSteps) {
        const FrameResult r = frame();
        EXPECT_EQ(r.steps, expected);
        EXPECT_GE(r.alpha, 0.0f);
        EXPECT_LT(r.alpha, 1.0f);
        EXPECT_FLOAT_EQ(r.alpha, static_cast<float>(loop.accumulator / kStep));
    }
}

TEST_F(FixedStepLoopTest, HitstopFreezesStepsButNotDecay) {
    world.hitstop = 0.07f;
    world.shakeTrauma = 0.5f;
    world.flash = 0.3f;
    // With this much stored, a frame at 144 per second would normally run one step, so zero steps
    // can only come from the hitstop.
    loop.accumulator = 0.005;
    const Vector2 body = world.body.pos;

    FrameResult r = frame({Key::D});

    EXPECT_EQ(r.steps, 0);
    EXPECT_FLOAT_EQ(world.hitstop, 0.07f - k144Hz);
    EXPECT_FLOAT_EQ(world.shakeTrauma, 0.5f - 1.35f * k144Hz);
    EXPECT_FLOAT_EQ(world.flash, 0.3f - 3.8f * k144Hz);
    EXPECT_EQ(loop.accumulator, 0.005) << "kept, not advanced";
    EXPECT_NEAR(r.alpha, 0.6f, 1e-4f);
    EXPECT_EQ(world.body.pos.x, body.x);

    // 0.07 s at 144 frames per second: ten more frozen frames, then steps.
    int frozen = 1;
    while (frame({Key::D}).steps == 0) {
        ++frozen;
        ASSERT_LT(frozen, 20);
    }
    // 0.07 * 144 = 10.08, so a sliver of hitstop is left after ten frames and freezes an eleventh.
    EXPECT_EQ(frozen, 11);
    EXPECT_GT(world.body.pos.x, body.x);
}

// Hitstop takes priority over the mode: while it runs the accumulator is kept, though the next
// test shows these same modes zeroing it without hitstop.
TEST_F(FixedStepLoopTest, HitstopCountsDownInEveryModeAndKeepsTheAccumulator) {
    for (GameMode mode : {GameMode::Paused, GameMode::Won, GameMode::Lost, GameMode::Title}) {
        world.mode = mode;
        world.hitstop = 0.05f;
        loop.accumulator = 0.004;
        frame();
        EXPECT_FLOAT_EQ(world.hitstop, 0.05f - k144Hz);
        EXPECT_EQ(loop.accumulator, 0.004);
    }
}

TEST_F(FixedStepLoopTest, AccumulatorIsZeroedOutsidePlaying) {
    for (GameMode mode : {GameMode::Paused, GameMode::Won, GameMode::Lost, GameMode::Title}) {
        world.mode = mode;
        loop.accumulator = 0.005;
        const FrameResult r = frame();
        EXPECT_EQ(r.steps, 0);
        EXPECT_EQ(loop.accumulator, 0.0);
        EXPECT_EQ(r.alpha, 0.0f);
    }
}

// A shot that strikes the body in the frame's first step: its hitstop starts
// with the next frame, and the Lost it may cause leaves the other steps idle.
class EventInAFrameTest : public FixedStepLoopTest {
protected:
    void SetUp() override {
        FixedStepLoopTest::SetUp();
        // Leaves the planted shot as the only thing that can hurt the body.
        for (Host& h : world.hosts) h.active = false;
        HostShot& s = world.shots[0];
        s.active = true;
        s.pos = s.prevPos = {world.body.pos.x + 30.0f, world.body.pos.y};
        // 10 px per step towards the body, from 30 px to its right.
        s.vel = {-1200.0f, 0.0f};
        s.radius = 4.5f;
        s.life = 4.0f;
    }
};

TEST_F(EventInAFrameTest, HitstopSetInAStepDoesNotStopTheFramesOtherSteps) {
    const FrameResult r = frame({}, 4.0f * kStep);
    EXPECT_EQ(r.steps, 4);
    EXPECT_EQ(world.integrity, 2);
    EXPECT_FLOAT_EQ(world.clock, 4.0f * kStep);
    EXPECT_EQ(frame().steps, 0) << "frozen from the next frame";
}

TEST_F(EventInAFrameTest, StepsAfterLosingConsumeTimeButChangeNothing) {
    world.integrity = 1;
    const FrameResult r = frame({}, 4.0f * kStep);
    EXPECT_EQ(world.mode, GameMode::Lost);
    EXPECT_EQ(r.steps, 4);
    EXPECT_LT(loop.accumulator, static_cast<double>(kStep));
    // The clock stops after the step that lost the run, while the other three steps are still
    // counted and their time is used up, so no backlog remains.
    EXPECT_FLOAT_EQ(world.clock, kStep);
}

TEST_F(FixedStepLoopTest, LaunchPressInAFrameWithoutStepsIsCarriedToTheNextStep) {
    FrameResult r = frame({Key::Left});
    // The press lands in a frame without a step, so it has to be remembered in loop.pendingLaunch
    // until the next frame runs one.
    ASSERT_EQ(r.steps, 0);
    EXPECT_FALSE(world.round.inFlight);

    r = frame();
    EXPECT_EQ(r.steps, 1);
    EXPECT_TRUE(world.round.inFlight);
    EXPECT_FALSE(loop.pendingLaunch);
}

TEST_F(FixedStepLoopTest, LaunchPressDuringHitstopWaitsForTheFirstStep) {
    world.hitstop = 0.02f;
    frame({Key::Space});
    int frames = 1;
    while (frame().steps == 0) {
        ++frames;
        EXPECT_FALSE(world.round.inFlight);
        ASSERT_LT(frames, 10);
    }
    // 0.02 * 144 = 2.88, so three frames are frozen, the press frame included. The accumulator is
    // still empty then, so a fourth frame reaches only 0.833 of a step, and the fifth runs the
    // step that launches.
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(world.round.inFlight);
}

TEST_F(FixedStepLoopTest, PressConsumedByAStepIsNotCarried) {
    loop.accumulator = 0.005;
    ASSERT_EQ(frame({Key::Left}).steps, 1);
    ASSERT_TRUE(world.round.inFlight);
    // Houses the Round by hand; a press still pending would launch it again in one of the steps
    // that follow.
    world.round.inFlight = false;
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FALSE(world.round.inFlight);
}

struct DropCase {
    const char* what;
    GameMode pressedIn;
    // One inner list per frame, holding the keys given in that frame.
    std::vector<std::vector<Key>> laterFrames;
};

// After each script, many plain frames run: none may launch.
const DropCase kDropCases[] = {
    {"paused in the next frame, then resumed", GameMode::Playing, {{Key::Esc}, {Key::Esc}}},
    {"pressed while paused, then resumed", GameMode::Paused, {{Key::Esc}}},
    {"pressed on the won panel, then a new run started", GameMode::Won, {{Key::Enter}}},
};

TEST_F(FixedStepLoopTest, CarriedPressIsDroppedWhenTheModeChanges) {
    for (const DropCase& c : kDropCases) {
        SCOPED_TRACE(c.what);
        SetUp();
        loop = FrameLoop{};
        world.mode = c.pressedIn;
        // The press must fall in a frame without steps; otherwise it would be used at once and
        // nothing would be left to drop.
        ASSERT_EQ(frame({Key::Space}).steps, 0);
        for (const std::vector<Key>& keys : c.laterFrames) frame(keys);
        // Eight frames make about 6.7 steps, enough for a wrongly carried press to show.
        for (int i = 0; i < 8; ++i) frame();
        EXPECT_EQ(world.mode, GameMode::Playing);
        EXPECT_FALSE(world.round.inFlight);
    }
}

}  // namespace

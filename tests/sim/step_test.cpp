// The fixed step: nothing outside Playing, the focus time scale, the per-step
// countdowns and the chamber advance at the end of the clear countdown.
#include <cstring>

#include "chamber/chamber_setup.h"
#include "game/step.h"
#include "sim_fixture.h"

namespace {

// Runs stepWorld one fixed step at a time on a freshly started run and checks what that step
// changed. SetUp starts the run and then switches the Hosts off, so a test meets just the Hosts
// and shots it arranges itself, and step() feeds a still mouse to the right of the body. Tests
// that loop over a table call SetUp again by hand to get a fresh world for the next row. World
// fields have to be set after startRun, which resets many of them.
class StepTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        startRun(world);
        for (Host& h : world.hosts) h.active = false;
    }
    void step(bool focus = false) {
        InputFrame input = {};
        input.mouse = {900.0f, 365.0f};
        input.focusHeld = focus;
        stepWorld(world, input, kStep);
    }
};

TEST_F(StepTest, DoesNothingOutsidePlaying) {
    static World before;
    startRun(world);  // with Hosts, so a step would move them
    for (GameMode mode : {GameMode::Title, GameMode::Paused, GameMode::Won, GameMode::Lost}) {
        world.mode = mode;
        // Copying raw bytes carries the padding along, so the memcmp below differs only if the
        // step wrote something, be it a timer, a position or the random state.
        std::memcpy(static_cast<void*>(&before), &world, sizeof world);
        InputFrame input = {};
        input.move = {1.0f, 0.0f};
        input.launchPressed = true;
        input.mouse = {900.0f, 365.0f};
        stepWorld(world, input, kStep);
        EXPECT_EQ(std::memcmp(&before, &world, sizeof world), 0) << static_cast<int>(mode);
    }
}

struct ScaleCase {
    const char* what;
    bool inFlight;
    bool focus;
    // Multiplier on kStep for the world's timers. Holding focus matters with the Round in flight,
    // where a step counts 0.38 of its length, and is ignored while the Round is housed.
    float scale;
};

const ScaleCase kScaleCases[] = {
    {"housed", false, false, 1.0f},
    {"housed with focus held", false, true, 1.0f},
    {"flying", true, false, 1.0f},
    {"flying with focus held", true, true, 0.38f},
};

TEST_F(StepTest, FocusSlowsTheWorldOnlyWhileTheRoundFlies) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.what);
        SetUp();
        world.clock = 1.0f;
        world.introTimer = 0.5f;
        world.hurtTimer = 0.5f;
        // These countdowns start far above one step, so none runs out here. A clearTimer that
        // reached zero would build the next chamber and set introTimer anew.
        world.clearTimer = 0.5f;
        world.particles[0].active = true;
        world.particles[0].life = 0.5f;
        if (c.inFlight) {
            world.round.inFlight = true;
            world.round.pos = world.round.prevPos = {600.0f, 365.0f};
            world.round.origin = world.body.pos;
            world.round.vel = {980.0f, 0.0f};
            world.round.radius = 7.0f;
            world.round.life = 1.0f;
            world.round.banks = 2;
        }
        step(c.focus);
        const float sdt = c.scale * kStep;
        EXPECT_FLOAT_EQ(world.clock, 1.0f + sdt);
        EXPECT_FLOAT_EQ(world.introTimer, 0.5f - sdt);
        EXPECT_FLOAT_EQ(world.hurtTimer, 0.5f - sdt);
        EXPECT_FLOAT_EQ(world.clearTimer, 0.5f - sdt);
        EXPECT_FLOAT_EQ(world.particles[0].life, 0.5f - sdt);
    }
}

// A countdown already at or below zero is left exactly as it is, neither lowered nor clamped:
// -0.001 stays -0.001. A clearTimer resting at zero must not count as just run out, or this
// chamber, which has no active Host, would advance at once.
TEST_F(StepTest, CountdownsStopOnceRunOut) {
    world.introTimer = -0.001f;
    world.hurtTimer = 0.0f;
    world.clearTimer = 0.0f;
    step();
    EXPECT_EQ(world.introTimer, -0.001f);
    EXPECT_EQ(world.hurtTimer, 0.0f);
    EXPECT_EQ(world.clearTimer, 0.0f);
    EXPECT_EQ(world.chamber, 1);
}

struct AdvanceCase {
    int chamber;
    float clearTimer;
    int chamberAfter;
    GameMode modeAfter;
};

// 0.005 s is shorter than a step and runs out; a timer of exactly kStep lands on zero and counts
// as run out too; 0.5 s does not. Chamber 6 is the last, so its countdown ends in Won with the
// chamber number unchanged.
const AdvanceCase kAdvanceCases[] = {
    {1, 0.5f, 1, GameMode::Playing},
    {1, 0.005f, 2, GameMode::Playing},
    {5, kStep, 6, GameMode::Playing},
    {6, 0.005f, 6, GameMode::Won},
    {6, 0.5f, 6, GameMode::Playing},
};

TEST_F(StepTest, ClearCountdownBuildsTheNextChamberOrWins) {
    for (const AdvanceCase& c : kAdvanceCases) {
        SCOPED_TRACE(testing::Message() << "chamber " << c.chamber << " timer " << c.clearTimer);
        SetUp();
        world.chamber = c.chamber;
        world.clearTimer = c.clearTimer;
        world.score = 900;
        // startRun gives NEEDLE and a score of 0, so HOOK and 900 show that building a chamber
        // leaves both alone.
        world.body.weapon = HOOK;
        step();
        EXPECT_EQ(world.chamber, c.chamberAfter);
        EXPECT_EQ(world.mode, c.modeAfter);
        EXPECT_EQ(world.score, 900);
        EXPECT_EQ(world.body.weapon, HOOK) << "the body keeps its weapon";
        if (c.chamberAfter != c.chamber) {
            EXPECT_EQ(world.clearTimer, 0.0f);
            // The full 1.3 s with no step taken off: the new chamber is built after that step's
            // countdowns have run.
            EXPECT_FLOAT_EQ(world.introTimer, 1.3f);
            // Chamber 2 holds 2 + 2 = 4 Hosts, while chamber 6 breaks the pattern with 5 instead
            // of 8.
            EXPECT_EQ(countActiveHosts(world), c.chamberAfter == 6 ? 5 : c.chamberAfter + 2);
        }
    }
}

// A volley fired in a step moves in that step; the sparks of the volley and of
// a hit in that step are aged in it too.
TEST_F(StepTest, EachUpdateSeesTheEarlierOnesOfTheSameStep) {
    spawnHost(world, {900.0f, 365.0f}, NEEDLE, false);
    world.hosts[0].fireTimer = 0.001f;
    world.introTimer = 0.0f;
    // Slot 5 leaves slot 0 free for the volley's own shot. Falling at 1200 px/s, this one closes
    // about 10 of its 25 px to the body centre within the step.
    HostShot& hit = world.shots[5];
    hit.active = true;
    hit.pos = hit.prevPos = {world.body.pos.x, world.body.pos.y - 25.0f};
    hit.vel = {0.0f, 1200.0f};
    hit.radius = 4.5f;
    hit.life = 4.0f;

    step();

    ASSERT_TRUE(world.shots[0].active);
    EXPECT_LT(world.shots[0].pos.x, world.shots[0].prevPos.x);
    EXPECT_EQ(world.integrity, 2);
    // 5 sparks from the volley and 24 from the hit, in slots 0 to 28 because startRun emptied the
    // pool.
    ASSERT_EQ(activeParticles(), 5 + 24);
    for (int i = 0; i < 29; ++i) {
        EXPECT_FLOAT_EQ(world.particles[i].life, world.particles[i].maxLife - kStep) << i;
    }
}

TEST_F(StepTest, RoundLaunchedInAStepAlreadyFliesInIt) {
    InputFrame input = {};
    input.mouse = {900.0f, 365.0f};
    input.launchPressed = true;
    stepWorld(world, input, kStep);
    ASSERT_TRUE(world.round.inFlight);
    EXPECT_EQ(world.round.origin.x, 155.0f);
    // The Round leaves 27 px ahead of the body centre at x 155, then travels a whole step at 980
    // px/s, about 8 px.
    EXPECT_NEAR(world.round.pos.x, 182.0f + 980.0f * kStep, 1e-3f);
    EXPECT_EQ(world.round.trailCount, 2);
}

TEST_F(StepTest, BodyStaysPutWhileTheRoundFlies) {
    world.round.inFlight = true;
    world.round.pos = world.round.prevPos = {600.0f, 365.0f};
    world.round.origin = world.body.pos;
    world.round.vel = {980.0f, 0.0f};
    world.round.radius = 7.0f;
    world.round.life = 1.0f;
    const Vector2 body = world.body.pos;
    const Vector2 aim = world.body.aim;
    InputFrame input = {};
    input.move = {1.0f, 1.0f};
    // Straight below the body, so an aim that still followed the mouse would visibly turn, just as
    // the diagonal move would shift the position.
    input.mouse = {155.0f, 600.0f};
    stepWorld(world, input, kStep);
    EXPECT_EQ(world.body.pos.x, body.x);
    EXPECT_EQ(world.body.pos.y, body.y);
    EXPECT_EQ(world.body.aim.x, aim.x);
    EXPECT_EQ(world.body.aim.y, aim.y);
}

}  // namespace

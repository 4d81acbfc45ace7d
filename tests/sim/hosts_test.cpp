// Host movement: range pull, strafing by slot parity, the HOOK weave, the
// choice of target, and confinement to the arena and out of the walls.
#include <cmath>

#include "chamber/hosts.h"
#include "sim_fixture.h"

namespace {

// Every test starts with no walls and the body at (155, 365), and gives each placed Host a single
// update. placeHost returns a reference into world.hosts, so the test reads the result straight
// from it.
class HostsTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        emptyPlayingWorld();
    }
    // A Host that will not fire during the test.
    Host& placeHost(int slot, Vector2 pos, int weapon, bool elite = false, float phase = 0.0f) {
        Host& h = world.hosts[slot];
        h = Host{};
        h.active = true;
        h.elite = elite;
        h.pos = h.prevPos = pos;
        h.radius = elite ? 42.0f : 21.0f;
        h.armour = elite ? 3 : 1;
        h.weapon = weapon;
        h.phase = phase;
        h.fireTimer = 100.0f;
        return h;
    }
};

// The expected velocity joins a pull of 1 toward the target, 0 at the preferred range or -1 when
// too close with a sideways 0.7, scaled to the Host's full speed. For a far NEEDLE at speed 62 the
// length of (1, 0.7) is 1.2207, giving 62 / 1.2207 = 50.8 and 0.7 * 50.8 = 35.6. At range the
// strafe alone takes the whole 62.
struct VelocityCase {
    const char* what;
    int slot;
    int weapon;
    bool elite;
    Vector2 pos;
    Vector2 expectedVel;
};

// Target: the body at (155, 365).
const VelocityCase kVelocityCases[] = {
    {"far, even slot: close in, strafe up", 0, NEEDLE, false, {700, 365}, {-50.8f, -35.6f}},
    {"far, odd slot: close in, strafe down", 1, NEEDLE, false, {700, 365}, {-50.8f, 35.6f}},
    {"at preferred range, even slot", 2, NEEDLE, false, {390, 365}, {0.0f, -62.0f}},
    {"at preferred range, odd slot", 3, NEEDLE, false, {390, 365}, {0.0f, 62.0f}},
    {"BANKER at its range", 0, BANKER, false, {440, 365}, {0.0f, -76.0f}},
    {"too close: back away", 0, FANSHOT, false, {255, 365}, {56.5f, -39.6f}},
    {"target on the centre: back away to the right", 0, NEEDLE, false, {155, 365}, {50.8f, -35.6f}},
    {"elite at its range", 0, BANKER, true, {495, 365}, {0.0f, -42.0f}},
    {"elite far off", 1, NEEDLE, true, {1000, 365}, {-34.4f, 24.1f}},
};

TEST_F(HostsTest, VelocityFollowsRangePullAndSlotParity) {
    for (const VelocityCase& c : kVelocityCases) {
        SCOPED_TRACE(c.what);
        emptyPlayingWorld();
        Host& h = placeHost(c.slot, c.pos, c.weapon, c.elite);
        updateHosts(world, kStep);
        EXPECT_NEAR(h.vel.x, c.expectedVel.x, 0.05f);
        EXPECT_NEAR(h.vel.y, c.expectedVel.y, 0.05f);
        EXPECT_EQ(h.prevPos.x, c.pos.x);
        EXPECT_EQ(h.prevPos.y, c.pos.y);
        // This holds only because no row's Host stands where the arena clamp would act;
        // confinement would shift the position but not the velocity.
        EXPECT_FLOAT_EQ(h.pos.x, c.pos.x + h.vel.x * kStep);
        EXPECT_FLOAT_EQ(h.pos.y, c.pos.y + h.vel.y * kStep);
    }
}

TEST_F(HostsTest, TargetIsTheFlyingRoundElseTheBody) {
    Host& h = placeHost(0, {700.0f, 365.0f}, NEEDLE);
    world.round.inFlight = true;
    world.round.pos = {700.0f, 600.0f};  // 235 px below: at range, strafing
    updateHosts(world, kStep);
    // The strafe is the direction to the target turned by a quarter: toward -x it gives -y in the
    // table above, and toward +y it gives -x here.
    EXPECT_NEAR(h.vel.x, -62.0f, 0.01f);
    EXPECT_NEAR(h.vel.y, 0.0f, 0.01f);

    // The first update moved the Host, so it is put back. If the Round were still the target,
    // vel.x would again be -62; the body, 545 px away, gives the far pull instead.
    placeHost(0, {700.0f, 365.0f}, NEEDLE);
    world.round.inFlight = false;
    updateHosts(world, kStep);
    EXPECT_NEAR(h.vel.x, -50.8f, 0.05f) << "the housed Round's stale position is ignored";
}

// HOOK adds 0.8 times the sine to its pull. At its range the direction is then (0.8, 0.7), whose
// length is sqrt(0.64 + 0.49) = 1.0630146, so a plain HOOK nears the target at about 62.5.
struct WeaveCase {
    int weapon;
    bool elite;
    float sinOfWeave;  // sin(3 * phase) after the step's advance
    float radial;      // expected speed toward the target
};

// Each Host stands at its own preferred range, so only the weave pulls it.
const WeaveCase kWeaveCases[] = {
    {HOOK, false, 1.0f, 83.0f * 0.8f / 1.0630146f},
    {HOOK, false, 0.0f, 0.0f},
    {HOOK, false, -1.0f, -83.0f * 0.8f / 1.0630146f},
    {HOOK, true, 1.0f, 42.0f * 0.8f / 1.0630146f},
    {NEEDLE, false, 1.0f, 0.0f},
    {NEEDLE, false, -1.0f, 0.0f},
};

TEST_F(HostsTest, HookWeavesTowardAndAwayAndNeedleDoesNot) {
    for (const WeaveCase& c : kWeaveCases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " elite " << c.elite
                                        << " sin " << c.sinOfWeave);
        emptyPlayingWorld();
        const float range = c.elite ? 340.0f : 235.0f + 25.0f * c.weapon;
        // The update advances the phase by kStep before taking the sine, so kStep is subtracted
        // here. For a sine of 1 the phase lands on asin(1) / 3 = 0.5236.
        const float phase = asinf(c.sinOfWeave) / 3.0f - kStep;
        Host& h = placeHost(0, {155.0f + range, 365.0f}, c.weapon, c.elite, phase);
        updateHosts(world, kStep);
        EXPECT_NEAR(-h.vel.x, c.radial, 0.05f);  // the target lies along -x
        EXPECT_FLOAT_EQ(h.phase, phase + kStep);
    }
}

struct ConfineCase {
    const char* what;
    Rectangle wall;  // width 0: no wall
    Vector2 pos;
    float radius;
    Vector2 expected;
};

const ConfineCase kConfineCases[] = {
    {"arena clamp, left and bottom", {0, 0, 0, 0}, {40.0f, 700.0f}, 21.0f, {76.0f, 631.0f}},
    {"arena clamp, right and top", {0, 0, 0, 0}, {1300.0f, 100.0f}, 42.0f, {1183.0f, 154.0f}},
    {"nearest side left", {500, 300, 100, 40}, {485.0f, 320.0f}, 21.0f, {478.9f, 320.0f}},
    {"nearest side right", {500, 300, 100, 40}, {615.0f, 320.0f}, 21.0f, {621.1f, 320.0f}},
    {"nearest side top", {500, 300, 100, 40}, {550.0f, 285.0f}, 21.0f, {550.0f, 278.9f}},
    {"nearest side bottom", {500, 300, 100, 40}, {550.0f, 355.0f}, 21.0f, {550.0f, 361.1f}},
    {"left and right tie: left", {500, 300, 20, 200}, {510.0f, 380.0f}, 21.0f, {478.9f, 380.0f}},
    {"top and bottom tie: top", {500, 300, 200, 20}, {600.0f, 310.0f}, 21.0f, {600.0f, 278.9f}},
    {"left and top tie: left", {500, 300, 100, 100}, {489.0f, 289.0f}, 21.0f, {478.9f, 289.0f}},
    {"on the grown right edge: outside", {500, 300, 100, 40}, {621.0f, 320.0f}, 21.0f,
     {621.0f, 320.0f}},
    {"on the grown bottom edge: outside", {500, 300, 100, 40}, {550.0f, 361.0f}, 21.0f,
     {550.0f, 361.0f}},
    {"pushed out of the arena, not clamped back", {60, 300, 100, 40}, {76.0f, 320.0f}, 21.0f,
     {38.9f, 320.0f}},
};

TEST_F(HostsTest, ConfinementClampsToTheArenaThenPushesOutOfWalls) {
    for (const ConfineCase& c : kConfineCases) {
        SCOPED_TRACE(c.what);
        emptyPlayingWorld();
        if (c.wall.width > 0.0f) {
            world.walls[0] = c.wall;
            world.wallCount = 1;
        }
        Host h = {};
        h.active = true;
        h.pos = c.pos;
        h.radius = c.radius;
        h.vel = {3.0f, 4.0f};
        confineHost(world, h);
        EXPECT_FLOAT_EQ(h.pos.x, c.expected.x);
        EXPECT_FLOAT_EQ(h.pos.y, c.expected.y);
        EXPECT_EQ(h.vel.x, 3.0f) << "confinement leaves the velocity alone";
    }
}

TEST_F(HostsTest, WallsArePushedInOnePassInIndexOrder) {
    // Out of wall 0 by its left side lands inside wall 1, which is checked
    // next and pushes on; nothing goes back to wall 0.
    world.walls[0] = {500.0f, 300.0f, 100.0f, 40.0f};
    // Wall 0 moves the Host from 485 to 478.9. Wall 1, grown by 21, ends at x 481, only 2.1 px
    // away, so the Host leaves it at 481.1. That is inside grown wall 0 again, which starts at
    // 479, so a second pass would change the result.
    world.walls[1] = {440.0f, 310.0f, 20.0f, 20.0f};
    world.wallCount = 2;
    Host h = {};
    h.pos = {485.0f, 320.0f};
    h.radius = 21.0f;
    confineHost(world, h);
    EXPECT_FLOAT_EQ(h.pos.x, 481.1f);
    EXPECT_FLOAT_EQ(h.pos.y, 320.0f);
}

}  // namespace

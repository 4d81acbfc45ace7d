// When Hosts fire: held through the chamber intro and the clear countdown,
// then every expired Host in slot order; and how each re-arms.
#include "chamber/chamber_setup.h"
#include "chamber/hosts.h"
#include "sim_fixture.h"

namespace {

// Calls updateHosts directly, one call per step, and checks who fires, in what order and what
// fireTimer becomes. Setup leaves the three Hosts of chamber 1 with 0.001 s to go, less than one
// step, so the next update finds them all due. Random draws are checked by replaying them on a
// second World that starts from the same rngState: a volley's sparks come first, then that Host's
// re-arm.
class HostFireTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        startRun(world);  // chamber 1: NEEDLE, FANSHOT, BANKER in slots 0..2
        for (int i = 0; i < 3; ++i) world.hosts[i].fireTimer = 0.001f;
    }
};

struct HoldCase {
    const char* what;
    float introTimer;
    float clearTimer;
    bool fires;
};

// A timer holds fire only while above zero, so both exactly 0 and a slightly negative value count
// as run out.
const HoldCase kHoldCases[] = {
    {"intro running", 0.5f, 0.0f, false},
    {"clear countdown running", 0.0f, 0.5f, false},
    {"intro just run out", -0.001f, 0.0f, true},
    {"both run out", 0.0f, 0.0f, true},
};

TEST_F(HostFireTest, FireIsHeldWhileEitherWorldTimerRuns) {
    for (const HoldCase& c : kHoldCases) {
        SCOPED_TRACE(c.what);
        // Each case needs fresh Hosts and an empty shot pool, since the cases share one test body.
        SetUp();
        world.introTimer = c.introTimer;
        world.clearTimer = c.clearTimer;
        updateHosts(world, kStep);
        EXPECT_EQ(activeShots() > 0, c.fires);
        if (!c.fires) {
            EXPECT_FLOAT_EQ(world.hosts[0].fireTimer, 0.001f - kStep) << "keeps falling";
        }
    }
}

TEST_F(HostFireTest, AfterTheIntroEveryExpiredHostFiresInSlotOrder) {
    world.hosts[2].fireTimer = 5.0f;  // BANKER not due
    world.introTimer = 0.05f;
    // Ten steps last 0.083 s, longer than the 0.05 s intro, yet no shot appears: updateHosts reads
    // introTimer but does not count it down.
    for (int i = 0; i < 10; ++i) updateHosts(world, kStep);
    ASSERT_EQ(activeShots(), 0);
    EXPECT_LT(world.hosts[0].fireTimer, -0.07f);

    world.hosts[2].fireTimer = -0.5f;  // due now too
    world.introTimer = 0.0f;
    static World reference;
    reference = world;
    updateHosts(world, kStep);

    // NEEDLE's one shot, then FANSHOT's three, then BANKER's faster one.
    ASSERT_EQ(activeShots(), 5);
    // Velocity divided by its speed, 320, is the firing direction; the shot starts 29 px along it
    // from the Host's centre.
    EXPECT_NEAR(world.shots[0].prevPos.x - world.hosts[0].pos.x, world.shots[0].vel.x / 320.0f * 29.0f,
                0.01f);
    for (int s = 0; s < 4; ++s) {
        const Vector2 v = world.shots[s].vel;
        EXPECT_NEAR(v.x * v.x + v.y * v.y, 320.0f * 320.0f, 1.0f) << s;
    }
    const Vector2 v4 = world.shots[4].vel;
    EXPECT_NEAR(v4.x * v4.x + v4.y * v4.y, 390.0f * 390.0f, 1.0f);
    // Five sparks for each of the three volleys.
    EXPECT_EQ(activeParticles(), 15);

    // Each volley's 20 spark draws, then its re-arm draw.
    const float bases[] = {1.55f, 1.43f, 1.31f};
    for (int i = 0; i < 3; ++i) {
        for (int d = 0; d < 20; ++d) nextRandom(reference);
        // The new timer is the weapon's base plus one draw. Slot 2 was 0.5 s late, and that
        // lateness is not subtracted.
        EXPECT_FLOAT_EQ(world.hosts[i].fireTimer, bases[i] + randomRange(reference, 0.0f, 0.45f))
            << i;
    }
    EXPECT_EQ(world.rngState, reference.rngState);
}

TEST_F(HostFireTest, EliteReArmsTo078WithoutADraw) {
    // Empties the Hosts that SetUp placed, so the elite spawned below lands in slot 0.
    initWorld(world);
    world.mode = GameMode::Playing;
    world.body.pos = {155.0f, 365.0f};
    spawnHost(world, {1040.0f, 365.0f}, BANKER, true);
    world.hosts[0].fireTimer = 0.001f;
    const uint32_t before = world.rngState;

    updateHosts(world, kStep);

    EXPECT_EQ(world.hosts[0].fireTimer, 0.78f);
    EXPECT_EQ(activeShots(), 7);
    // Ten sparks at four draws each make 40, which leaves none for the re-arm.
    EXPECT_EQ(drawsBetween(before, world.rngState), 40) << "ten sparks only";
}

TEST_F(HostFireTest, OrdinaryReArmLiesWithinItsWeaponsPeriod) {
    struct Period {
        int weapon;
        float lo, hi;
    };
    // The low end is 1.55 - 0.12 * weapon and the high end is 0.45 above it: HOOK, weapon 3, gives
    // 1.55 - 0.36 = 1.19 and 1.64.
    const Period periods[] = {{NEEDLE, 1.55f, 2.00f}, {FANSHOT, 1.43f, 1.88f},
                              {BANKER, 1.31f, 1.76f}, {HOOK, 1.19f, 1.64f}};
    for (const Period& p : periods) {
        for (int volley = 0; volley < 20; ++volley) {
            initWorld(world);
            world.mode = GameMode::Playing;
            // initWorld restarts the sequence, so without this offset all 20 volleys would test
            // the same draw.
            world.rngState += volley * 7919u;
            world.body.pos = {155.0f, 365.0f};
            spawnHost(world, {700.0f, 365.0f}, p.weapon, false);
            world.hosts[0].fireTimer = 0.0f;
            updateHosts(world, kStep);
            // The slack covers single-precision rounding at the ends of the range.
            EXPECT_GE(world.hosts[0].fireTimer, p.lo - 1e-5f) << p.weapon;
            EXPECT_LE(world.hosts[0].fireTimer, p.hi + 1e-5f) << p.weapon;
        }
    }
}

// The re-arm is 1.55 - 0.12 w plus one draw, to the bit, in single precision:
// HOOK's period is not the float nearest 1.19, and a replay depends on it.
TEST_F(HostFireTest, OrdinaryReArmIsTheSinglePrecisionPeriodPlusOneDraw) {
    for (int weapon = NEEDLE; weapon <= HOOK; ++weapon) {
        for (int volley = 0; volley < 50; ++volley) {
            initWorld(world);
            world.mode = GameMode::Playing;
            world.rngState += static_cast<uint32_t>(volley) * 104729u;
            world.body.pos = {155.0f, 365.0f};
            spawnHost(world, {700.0f, 365.0f}, weapon, false);
            world.hosts[0].fireTimer = 0.0f;
            static World reference;
            // Taken after spawnHost, whose two draws must not be replayed. Only the generator
            // state is needed here.
            reference.rngState = world.rngState;

            updateHosts(world, kStep);

            for (int d = 0; d < 20; ++d) nextRandom(reference);  // the volley's five sparks
            const float period = 1.55f - 0.12f * static_cast<float>(weapon);
            // An exact comparison on purpose: a tolerance would accept a period written as the
            // literal 1.19f.
            EXPECT_EQ(world.hosts[0].fireTimer, period + randomRange(reference, 0.0f, 0.45f))
                << "weapon " << weapon << ", volley " << volley;
        }
    }
}

}  // namespace

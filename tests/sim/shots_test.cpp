// Hostile shots in flight: expiry, walls, the swept hit against the target,
// the grace period and what a hit does to the run and to a flying Round.
#include "chamber/shots.h"
#include "sim_fixture.h"

namespace {

// The helpers write shots and a flying Round straight into the world, around a body at (400, 365)
// with integrity 3. Slot numbers matter in tests with several shots, because what the shot in slot
// 0 does decides how the later ones are treated.
class ShotsTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        emptyPlayingWorld();
        world.body.pos = world.body.prevPos = {400.0f, 365.0f};
        // Both chains start equal and above zero, so a test can see that a hit clears the current
        // one and keeps the best.
        world.chain = 5;
        world.bestChain = 5;
    }
    HostShot& shot(int slot, Vector2 pos, Vector2 vel, float radius = 4.5f, float life = 4.0f) {
        HostShot& s = world.shots[slot];
        s = HostShot{};
        s.active = true;
        s.pos = s.prevPos = pos;
        s.vel = vel;
        s.radius = radius;
        s.life = life;
        s.color = {255, 74, 93, 255};
        return s;
    }
    // The Round is placed but does not travel, as updateShots leaves its position alone. The
    // velocity is there to check that a hit does not alter it.
    void fly(Vector2 pos, Vector2 origin) {
        world.round.inFlight = true;
        world.round.pos = world.round.prevPos = pos;
        world.round.origin = origin;
        world.round.radius = 7.0f;
        world.round.vel = {980.0f, 0.0f};
    }
    // SetUp does not empty cues, so in a test that calls it again for each row the list covers all
    // rows so far.
    int hurtCues() const {
        int n = 0;
        for (const PlayedCue& c : cues) n += c.cue == SoundCue::hurt ? 1 : 0;
        return n;
    }
};

TEST_F(ShotsTest, MovesAndAgesOnItsWay) {
    HostShot& s = shot(0, {800.0f, 200.0f}, {-320.0f, 0.0f});
    updateShots(world, kStep);
    EXPECT_TRUE(s.active);
    EXPECT_EQ(s.prevPos.x, 800.0f);
    EXPECT_FLOAT_EQ(s.pos.x, 800.0f - 320.0f * kStep);
    EXPECT_FLOAT_EQ(s.life, 4.0f - kStep);
}

TEST_F(ShotsTest, DamagingHitAppliesEveryEffect) {
    world.shakeTrauma = 0.6f;
    HostShot& s = shot(0, {440.0f, 365.0f}, {-1200.0f, 0.0f});
    // In 0.25 s the shot travels 300 px, from x 440 to 140, right through the body. A test of its
    // end point alone would miss; the hit has to be found along the path, at the first contact.
    updateShots(world, 0.25f);

    EXPECT_FALSE(s.active);
    EXPECT_EQ(world.integrity, 2);
    EXPECT_EQ(world.hurtTimer, 1.0f);
    EXPECT_EQ(world.chain, 0);
    EXPECT_EQ(world.bestChain, 5);
    EXPECT_EQ(world.hitstop, 0.07f);
    EXPECT_EQ(world.flash, 0.3f);
    EXPECT_EQ(world.shakeTrauma, 1.0f) << "clamped, not 1.18";
    EXPECT_EQ(activeParticles(), 24);
    // Contact at 17 + 4.5 px from the body: x 421.5.
    EXPECT_NEAR(world.particles[0].pos.x, 421.5f, 1e-3f);
    EXPECT_NEAR(world.particles[0].pos.y, 365.0f, 1e-3f);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].cue, SoundCue::hurt);
    EXPECT_FLOAT_EQ(cues[0].pitch, 0.94f);
    EXPECT_EQ(world.mode, GameMode::Playing);
}

TEST_F(ShotsTest, TwoShotsInOneStepCostOnePoint) {
    HostShot& a = shot(0, {440.0f, 365.0f}, {-2400.0f, 0.0f});
    HostShot& b = shot(1, {400.0f, 325.0f}, {0.0f, 2400.0f});
    // Each shot moves 20 px and ends 20 px from the body, within the reach of 21.5. Slot 0 costs a
    // point and starts the grace period, in which slot 1 is used up without damage, sparks or a
    // cue.
    updateShots(world, kStep);
    EXPECT_FALSE(a.active);
    EXPECT_FALSE(b.active);
    EXPECT_EQ(world.integrity, 2);
    EXPECT_EQ(hurtCues(), 1);
    EXPECT_EQ(activeParticles(), 24);
}

TEST_F(ShotsTest, SegmentStartingInsideTheTargetHitsAtItsStart) {
    // The start is 11.2 px from the body's centre, already within the reach of 21.5, so the
    // contact point is the start itself and not a point on the rim.
    shot(0, {410.0f, 370.0f}, {300.0f, 0.0f});
    updateShots(world, kStep);
    EXPECT_EQ(world.integrity, 2);
    EXPECT_EQ(world.particles[0].pos.x, 410.0f);
    EXPECT_EQ(world.particles[0].pos.y, 370.0f);
}

// The distances lie 0.1 px either side of the reach, which is target radius plus shot radius: 17 +
// 4.5 = 21.5, 17 + 6 = 23 and 10 + 4.5 = 14.5. The shots are at rest, so the swept test must also
// work for a path of length zero.
struct ReachCase {
    const char* what;
    bool inFlight;
    float shotRadius;
    float distance;  // of a resting shot's centre from the target's
    bool hits;
};

// Target radius: the Round's 7 + 3 in flight, 17 for the body.
const ReachCase kReachCases[] = {
    {"body, just inside", false, 4.5f, 21.4f, true},
    {"body, just outside", false, 4.5f, 21.6f, false},
    {"body, elite shot, inside", false, 6.0f, 22.9f, true},
    {"body, elite shot, outside", false, 6.0f, 23.1f, false},
    {"Round, just inside", true, 4.5f, 14.4f, true},
    {"Round, just outside", true, 4.5f, 14.6f, false},
};

TEST_F(ShotsTest, TargetRadiusDependsOnWhetherTheRoundFlies) {
    for (const ReachCase& c : kReachCases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Vector2 target = {600.0f, 400.0f};
        if (c.inFlight) {
            fly(target, {155.0f, 365.0f});
            world.hurtTimer = 0.5f;  // keeps the run going either way
        } else {
            world.body.pos = target;
        }
        HostShot& s = shot(0, {target.x, target.y - c.distance}, {0.0f, 0.0f}, c.shotRadius);
        updateShots(world, kStep);
        EXPECT_EQ(!s.active, c.hits);
    }
}

TEST_F(ShotsTest, HitDuringGraceStillEndsTheFlight) {
    fly({600.0f, 365.0f}, {155.0f, 365.0f});
    world.hurtTimer = 0.5f;
    world.body.pos = world.body.prevPos = {155.0f, 365.0f};
    const Vector2 roundVel = world.round.vel;
    // The shot goes from x 625 to 605 and ends 5 px from the Round, well inside the reach of 14.5.
    shot(0, {625.0f, 365.0f}, {-2400.0f, 0.0f});

    updateShots(world, kStep);

    EXPECT_FALSE(world.round.inFlight);
    EXPECT_EQ(world.body.pos.x, 155.0f);
    EXPECT_EQ(world.round.vel.x, roundVel.x) << "nothing else of the Round changes";
    EXPECT_EQ(world.round.pos.x, 600.0f);
    EXPECT_EQ(world.integrity, 3);
    EXPECT_EQ(world.hurtTimer, 0.5f);
    EXPECT_EQ(world.chain, 5);
    EXPECT_EQ(activeParticles(), 0);
    EXPECT_TRUE(cues.empty());
}

TEST_F(ShotsTest, DamagingHitOnTheRoundReturnsTheBodyToTheOrigin) {
    world.body.pos = world.body.prevPos = {300.0f, 300.0f};
    fly({600.0f, 365.0f}, {300.0f, 300.0f});
    // The origin now differs from the body's place at (300, 300), so the checks below can tell a
    // return to the origin from a body that stayed put.
    world.round.origin = {250.0f, 280.0f};
    shot(0, {625.0f, 365.0f}, {-2400.0f, 0.0f});

    updateShots(world, kStep);

    EXPECT_EQ(world.integrity, 2);
    EXPECT_FALSE(world.round.inFlight);
    EXPECT_EQ(world.body.pos.x, 250.0f);
    EXPECT_EQ(world.body.pos.y, 280.0f);
    EXPECT_EQ(world.body.prevPos.x, 300.0f) << "prevPos is left alone";
}

TEST_F(ShotsTest, KillingHitLosesTheRunAndLeavesTheFlight) {
    world.integrity = 1;
    fly({600.0f, 365.0f}, {155.0f, 365.0f});
    world.body.pos = {155.0f, 365.0f};
    shot(0, {625.0f, 365.0f}, {-2400.0f, 0.0f});
    // Slot 1 comes after the killing hit and also gets within 5 px of the Round. It is freed, but
    // adds no second cue and does not take integrity below 0.
    shot(1, {600.0f, 390.0f}, {0.0f, -2400.0f});

    updateShots(world, kStep);

    EXPECT_EQ(world.mode, GameMode::Lost);
    EXPECT_EQ(world.integrity, 0);
    EXPECT_TRUE(world.round.inFlight);
    EXPECT_FALSE(world.shots[1].active) << "later shots are still processed";
    EXPECT_EQ(hurtCues(), 1);
}

TEST_F(ShotsTest, TargetStaysWhereTheRoundWasForTheWholeStep) {
    fly({600.0f, 365.0f}, {155.0f, 365.0f});
    world.hurtTimer = 0.5f;
    shot(0, {625.0f, 365.0f}, {-2400.0f, 0.0f});
    // This shot ends at (600, 370), 5 px from the Round but 200 px from the body. It is freed only
    // because the target chosen for the step is kept after slot 0 has ended the flight.
    HostShot& later = shot(1, {600.0f, 390.0f}, {0.0f, -2400.0f});
    HostShot& nearBody = shot(2, {170.0f, 365.0f}, {0.0f, 0.0f});

    updateShots(world, kStep);

    EXPECT_FALSE(world.round.inFlight);
    EXPECT_FALSE(later.active) << "still tested against the Round's last position";
    EXPECT_TRUE(nearBody.active) << "the body is not this step's target";
}

// Traced over one step: 300 + 150 = 450 lies in the wall from x 440 to 480, 300 + 375 = 675 is
// past the bottom edge, 0.25 - 0.25 leaves no life, and 470 - 10 = 460 is still in the wall.
struct RemovalCase {
    const char* what;
    Vector2 pos;
    Vector2 vel;
    float life;
};

// Body at (400, 365), steps of 0.25 s. The first three paths cross the body or
// start on it, yet each shot is gone before the hit test.
const RemovalCase kRemovalCases[] = {
    {"ends inside a wall", {300.0f, 365.0f}, {600.0f, 0.0f}, 4.0f},
    {"ends past the arena edge", {400.0f, 300.0f}, {0.0f, 1500.0f}, 4.0f},
    {"life reaches exactly 0", {380.0f, 365.0f}, {80.0f, 0.0f}, 0.25f},
    {"spawned inside a wall", {470.0f, 365.0f}, {-40.0f, 0.0f}, 4.0f},
};

TEST_F(ShotsTest, ShotsEndingInWallsOrOutOfLifeAreFreedWithoutAHitTest) {
    for (const RemovalCase& c : kRemovalCases) {
        SCOPED_TRACE(c.what);
        SetUp();
        world.walls[0] = {440.0f, 340.0f, 40.0f, 50.0f};
        world.wallCount = 1;
        HostShot& s = shot(0, c.pos, c.vel, 4.5f, c.life);
        updateShots(world, 0.25f);
        EXPECT_FALSE(s.active);
        EXPECT_EQ(world.integrity, 3);
        // A damaging hit would have set this timer to 1, so zero confirms that no hit was
        // registered.
        EXPECT_EQ(world.hurtTimer, 0.0f);
        EXPECT_TRUE(cues.empty());
    }
}

}  // namespace

// What a volley is: shot count, fan, speed, radius and muzzle position by
// weapon, the elite's fan, and a full shot pool.
#include <cmath>

#include "chamber/shots.h"
#include "sim_fixture.h"

namespace {

// Fires volleys from a Host built by hand and reads back the shots and sparks they leave in the
// world's pools. The Host is never placed in world.hosts; it supplies the position, radius, weapon
// and elite flag, and the target point gives the direction. Shots fill free slots from the front,
// so on an empty pool shot j of a fan sits in slot j. The muzzle lies 8 px beyond the Host's
// radius: 21 + 8 = 29 px, or 42 + 8 = 50 px for an elite.
class VolleyTest : public SimTest {
protected:
    Host host(Vector2 pos, int weapon, bool elite) {
        Host h = {};
        h.active = true;
        h.elite = elite;
        h.pos = pos;
        h.radius = elite ? 42.0f : 21.0f;
        h.weapon = weapon;
        return h;
    }
};

struct ShotRow {
    Vector2 pos;
    Vector2 vel;
};

TEST_F(VolleyTest, FanshotLeavesInAFanOfThree) {
    Host h = host({700.0f, 365.0f}, FANSHOT, false);
    fireVolley(world, h, {155.0f, 365.0f});

    // The target lies straight left, at angle pi, and the shots leave 0.24 rad apart from the
    // smallest angle up. The first, at pi - 0.24, gets 320 * (-cos 0.24, sin 0.24) = (-310.8,
    // 76.1), which is downward because y grows down the screen.
    const ShotRow expected[] = {
        {{671.83f, 371.89f}, {-310.8f, 76.1f}},
        {{671.0f, 365.0f}, {-320.0f, 0.0f}},
        {{671.83f, 358.11f}, {-310.8f, -76.1f}},
    };
    ASSERT_EQ(activeShots(), 3);
    for (int j = 0; j < 3; ++j) {
        const HostShot& s = world.shots[j];
        SCOPED_TRACE(j);
        EXPECT_NEAR(s.pos.x, expected[j].pos.x, 0.01f);
        EXPECT_NEAR(s.pos.y, expected[j].pos.y, 0.01f);
        // A new shot has not travelled yet, so its previous position is the muzzle as well.
        EXPECT_EQ(s.prevPos.x, s.pos.x);
        EXPECT_EQ(s.prevPos.y, s.pos.y);
        EXPECT_NEAR(s.vel.x, expected[j].vel.x, 0.05f);
        EXPECT_NEAR(s.vel.y, expected[j].vel.y, 0.05f);
        EXPECT_EQ(s.radius, 4.5f);
        EXPECT_EQ(s.life, 4.0f);
        EXPECT_EQ(s.color.r, 255);
        EXPECT_EQ(s.color.g, 74);
        EXPECT_EQ(s.color.b, 93);
        EXPECT_EQ(s.color.a, 255);
    }
    EXPECT_EQ(activeParticles(), 5);
    EXPECT_EQ(world.particles[0].pos.x, 700.0f) << "sparks at the Host";
}

struct SingleCase {
    int weapon;
    float speed;
};

TEST_F(VolleyTest, SingleShotWeaponsFireStraightAtTheTarget) {
    const SingleCase cases[] = {{NEEDLE, 320.0f}, {BANKER, 390.0f}, {HOOK, 320.0f}};
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.weapon);
        // Empties the pools filled by the previous row, so the new shot takes slot 0 and the
        // counts stay at 1 and 5.
        initWorld(world);
        Host h = host({400.0f, 300.0f}, c.weapon, false);
        fireVolley(world, h, {400.0f, 600.0f});
        ASSERT_EQ(activeShots(), 1);
        EXPECT_NEAR(world.shots[0].pos.x, 400.0f, 1e-3f);
        EXPECT_NEAR(world.shots[0].pos.y, 329.0f, 1e-3f);
        EXPECT_NEAR(world.shots[0].vel.x, 0.0f, 1e-3f);
        EXPECT_NEAR(world.shots[0].vel.y, c.speed, 1e-3f);
        EXPECT_EQ(activeParticles(), 5);
    }
}

// The elite flag overrides the weapon: a plain BANKER Host fires one shot at 390, while this one
// fires seven at 355 with a larger radius and twice the sparks.
TEST_F(VolleyTest, EliteFiresSevenAcrossPlusMinus054) {
    Host h = host({1040.0f, 365.0f}, BANKER, true);
    const uint32_t before = world.rngState;
    fireVolley(world, h, {155.0f, 365.0f});

    ASSERT_EQ(activeShots(), 7);
    const float pi = 3.14159265f;
    for (int j = 0; j < 7; ++j) {
        const HostShot& s = world.shots[j];
        // j = 0 gives pi - 0.54, j = 3 the straight line to the target and j = 6 gives pi + 0.54.
        const float angle = pi + (j - 3) * 0.18f;
        SCOPED_TRACE(j);
        EXPECT_NEAR(s.pos.x, 1040.0f + 50.0f * cosf(angle), 0.01f);
        EXPECT_NEAR(s.pos.y, 365.0f + 50.0f * sinf(angle), 0.01f);
        EXPECT_NEAR(s.vel.x, 355.0f * cosf(angle), 0.05f);
        EXPECT_NEAR(s.vel.y, 355.0f * sinf(angle), 0.05f);
        EXPECT_EQ(s.radius, 6.0f);
    }
    EXPECT_EQ(activeParticles(), 10);
    // Pins how many random numbers a volley uses up; one more or fewer would shift whatever is
    // drawn from the same state afterwards.
    EXPECT_EQ(drawsBetween(before, world.rngState), 40);
}

// A target on the centre gives no direction, and the volley then goes left. A plain atan2(0, 0) is
// 0 and would send it right.
TEST_F(VolleyTest, TargetOnTheCentreAimsLeft) {
    Host h = host({400.0f, 300.0f}, NEEDLE, false);
    fireVolley(world, h, {400.0f, 300.0f});
    EXPECT_NEAR(world.shots[0].vel.x, -320.0f, 1e-3f);
    EXPECT_NEAR(world.shots[0].vel.y, 0.0f, 1e-3f);
    EXPECT_NEAR(world.shots[0].pos.x, 371.0f, 1e-3f);
}

TEST_F(VolleyTest, FullPoolDropsShotsButStillThrowsSparks) {
    for (HostShot& s : world.shots) s.active = true;
    world.shots[40].active = false;
    Host h = host({700.0f, 365.0f}, FANSHOT, false);

    fireVolley(world, h, {155.0f, 365.0f});

    // Three shots meet one free slot: the first takes it, and the other two find none and are
    // dropped.
    EXPECT_EQ(activeShots(), kMaxShots);
    EXPECT_NEAR(world.shots[40].vel.y, 76.1f, 0.05f) << "the first shot of the fan took the slot";
    EXPECT_EQ(activeParticles(), 5);
}

}  // namespace

// The spark pool: bursts, their draws, ageing and damping; and the shake clamp.
#include <cmath>

#include "render/particles.h"
#include "sim_fixture.h"

namespace {

constexpr Color kRed = {255, 74, 93, 255};

using ParticlesTest = SimTest;

TEST_F(ParticlesTest, BurstDrawsAngleSpeedLifeSizeInOrder) {
    // The copy is taken before the burst and so holds the same generator state; replaying the
    // draws on it predicts each spark. Being static keeps a whole World off the stack.
    static World reference;
    reference = world;

    spawnParticles(world, {300.0f, 200.0f}, kRed, 2, 200.0f, 6.0f);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The four draws must stay in this order, or each value would be made from another's
        // random number. Speed starts at 35% and size at 45% of the given maximum: here 70 to 200
        // and 2.7 to 6.
        const float angle = randomRange(reference, 0.0f, 6.2831855f);
        const float speed = randomRange(reference, 0.35f * 200.0f, 200.0f);
        const float life = randomRange(reference, 0.18f, 0.52f);
        const float size = randomRange(reference, 0.45f * 6.0f, 6.0f);
        const Particle& p = world.particles[i];
        EXPECT_TRUE(p.active);
        EXPECT_EQ(p.pos.x, 300.0f);
        EXPECT_EQ(p.pos.y, 200.0f);
        EXPECT_FLOAT_EQ(p.vel.x, cosf(angle) * speed);
        EXPECT_FLOAT_EQ(p.vel.y, sinf(angle) * speed);
        EXPECT_EQ(p.life, life);
        EXPECT_EQ(p.maxLife, life);
        EXPECT_EQ(p.size, size);
        EXPECT_EQ(p.color.g, 74);
    }
    EXPECT_EQ(world.rngState, reference.rngState);
    EXPECT_FALSE(world.particles[2].active);
}

TEST_F(ParticlesTest, BurstIntoThreeFreeSlotsMakesThreeSparksAndTwelveDraws) {
    for (Particle& p : world.particles) p.active = true;
    const int freeSlots[] = {5, 100, 511};
    for (int i : freeSlots) world.particles[i].active = false;
    const uint32_t before = world.rngState;

    spawnParticles(world, {10.0f, 20.0f}, kRed, 24, 280.0f, 6.0f);

    // The burst asks for 24 sparks but three fit, and only those placed draw: 3 * 4 = 12. Drawing
    // for the other 21 would shift every later random value.
    EXPECT_EQ(drawsBetween(before, world.rngState), 12);
    EXPECT_EQ(activeParticles(), kMaxParticles);
    for (int i : freeSlots) {
        EXPECT_EQ(world.particles[i].pos.x, 10.0f) << i;
        EXPECT_GT(world.particles[i].life, 0.0f) << i;
    }
}

TEST_F(ParticlesTest, EmptyOrNegativeBurstDrawsNothing) {
    const uint32_t before = world.rngState;
    for (int count : {0, -3}) {
        spawnParticles(world, {10.0f, 20.0f}, kRed, count, 280.0f, 6.0f);
        EXPECT_EQ(world.rngState, before) << count;
        EXPECT_EQ(activeParticles(), 0) << count;
    }
}

// A spark stays while it has life left. 0.18 * 120 = 21.6, so 21 steps leave some and the 22nd
// frees it. In focus time 21.6 / 0.38 = 56.8, so the 57th does.
struct AgeingCase {
    float dt;
    int stepsAlive;  // ageings after which the spark is still active
};

const AgeingCase kAgeingCases[] = {
    {1.0f / 120.0f, 21},
    {0.38f / 120.0f, 56},  // focus time: about 2.6 times as many steps
};

TEST_F(ParticlesTest, SparkOfLife018IsFreedByTheAgeingAfterItsLast) {
    for (const AgeingCase& c : kAgeingCases) {
        SCOPED_TRACE(c.stepsAlive);
        initWorld(world);
        Particle& p = world.particles[0];
        p.active = true;
        p.life = p.maxLife = 0.18f;
        p.vel = {100.0f, 0.0f};
        for (int i = 0; i < c.stepsAlive; ++i) {
            updateParticles(world, c.dt);
            ASSERT_TRUE(p.active) << "ageing " << i + 1;
        }
        // This is a copy because p refers to the live slot. The spark still has speed, so a move
        // in the freeing step would show.
        const Vector2 last = p.pos;
        updateParticles(world, c.dt);
        EXPECT_FALSE(p.active);
        EXPECT_EQ(p.pos.x, last.x) << "not moved on its last step";
    }
}

TEST_F(ParticlesTest, MovesWithTheUndampedVelocityThenDamps) {
    Particle& p = world.particles[3];
    p.active = true;
    p.life = 1.0f;
    p.pos = {100.0f, 100.0f};
    p.vel = {120.0f, -240.0f};
    world.particles[4] = p;
    world.particles[4].active = false;

    updateParticles(world, 0.5f);

    EXPECT_FLOAT_EQ(p.life, 0.5f);
    EXPECT_FLOAT_EQ(p.pos.x, 160.0f);
    EXPECT_FLOAT_EQ(p.pos.y, -20.0f);
    // Velocity keeps 0.025 of itself per second, so half a second leaves 0.158 and 120 becomes
    // about 19. Damping before the move would put x near 109.5 instead of 160.
    const float damping = powf(0.025f, 0.5f);
    EXPECT_FLOAT_EQ(p.vel.x, 120.0f * damping);
    EXPECT_FLOAT_EQ(p.vel.y, -240.0f * damping);
    EXPECT_EQ(world.particles[4].pos.x, 100.0f) << "free slots stay untouched";
}

struct ShakeCase {
    float before, amount, after;
};

// The first sum, 1.18, is cut to 1 and the third, -0.4, is raised to 0.
const ShakeCase kShakeCases[] = {
    {0.6f, 0.58f, 1.0f},
    {0.2f, 0.14f, 0.34f},
    {0.1f, -0.5f, 0.0f},
    {1.0f, 0.0f, 1.0f},
};

TEST_F(ParticlesTest, ShakeIsKeptWithinZeroAndOne) {
    for (const ShakeCase& c : kShakeCases) {
        world.shakeTrauma = c.before;
        addShake(world, c.amount);
        EXPECT_FLOAT_EQ(world.shakeTrauma, c.after) << c.before << " + " << c.amount;
    }
}

}  // namespace

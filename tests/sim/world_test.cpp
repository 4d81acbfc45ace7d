// Program start and run start.
#include <cstring>

#include "chamber/chamber_setup.h"
#include "sim_fixture.h"

namespace {

using WorldStartTest = SimTest;

// Checks two resets, initWorld and startRun, by putting wrong values into the world, calling one
// of them and reading the fields back. initWorld must not rely on what the memory held before,
// hence the fill with 0xAB bytes. startRun clears the state of the run and sets up chamber 1, but
// leaves the shake setting and the random sequence as they were.
TEST_F(WorldStartTest, ProgramStartZeroesEverythingButArenaAndSeed) {
    std::memset(static_cast<void*>(&world), 0xAB, sizeof world);
    initWorld(world);

    EXPECT_EQ(world.mode, GameMode::Title);
    EXPECT_EQ(world.arena.x, 55.0f);
    EXPECT_EQ(world.arena.y, 112.0f);
    EXPECT_EQ(world.arena.width, 1170.0f);
    EXPECT_EQ(world.arena.height, 540.0f);
    EXPECT_EQ(world.rngState, 0xc0ffee17u);
    EXPECT_FALSE(world.reduceShake);
    EXPECT_FALSE(world.audioReady);
    EXPECT_FALSE(world.round.inFlight);
    EXPECT_EQ(world.wallCount, 0);
    EXPECT_EQ(world.chamber, 0);
    EXPECT_EQ(world.integrity, 0);
    EXPECT_EQ(world.body.pos.x, 0.0f);
    EXPECT_EQ(world.body.weapon, 0);
    EXPECT_EQ(world.score + world.chain + world.bestChain + world.possessions, 0);
    // The comparison is exact on purpose: a float still holding the 0xAB fill is about -1.2e-12,
    // which a tolerance would let through as zero.
    EXPECT_EQ(world.hitstop + world.shakeTrauma + world.flash + world.clock, 0.0f);
    EXPECT_EQ(world.clearTimer + world.introTimer + world.hurtTimer, 0.0f);
    for (const Host& h : world.hosts) EXPECT_FALSE(h.active);
    for (const HostShot& s : world.shots) EXPECT_FALSE(s.active);
    for (const Particle& p : world.particles) EXPECT_FALSE(p.active);
    for (const Sound& s : world.sounds) EXPECT_EQ(s.stream.buffer, nullptr);
}

TEST_F(WorldStartTest, RunStartResetsTheRunAndKeepsTheProcessState) {
    world.mode = GameMode::Lost;
    world.score = 4200;
    world.chain = 3;
    world.bestChain = 5;
    world.possessions = 9;
    world.hitstop = 0.1f;
    world.shakeTrauma = 0.7f;
    world.flash = 0.3f;
    world.clock = 12.0f;
    world.body.weapon = HOOK;
    world.integrity = 0;
    world.hurtTimer = 0.6f;
    world.reduceShake = true;
    world.round.inFlight = true;
    world.particles[0].active = true;
    // A particle far up the pool as well as the first, so clearing just the front of the pool
    // fails the count below.
    world.particles[511].active = true;
    // A state other than the one initWorld sets, so a reseed inside startRun would show in the
    // draw count at the end.
    world.rngState = 0x12345678u;
    const uint32_t before = world.rngState;

    startRun(world);

    EXPECT_EQ(world.mode, GameMode::Playing);
    EXPECT_EQ(world.score, 0);
    EXPECT_EQ(world.chain, 0);
    EXPECT_EQ(world.bestChain, 0);
    EXPECT_EQ(world.possessions, 0);
    EXPECT_EQ(world.hitstop, 0.0f);
    EXPECT_EQ(world.shakeTrauma, 0.0f);
    EXPECT_EQ(world.flash, 0.0f);
    EXPECT_EQ(world.clock, 0.0f);
    EXPECT_EQ(world.body.weapon, NEEDLE);
    EXPECT_EQ(world.integrity, 3);
    EXPECT_EQ(world.hurtTimer, 0.0f);
    EXPECT_EQ(activeParticles(), 0);
    EXPECT_TRUE(world.reduceShake);
    EXPECT_FALSE(world.round.inFlight);
    EXPECT_EQ(world.chamber, 1);
    EXPECT_EQ(countActiveHosts(world), 3);
    // Setting up the 3 Hosts of chamber 1 takes 6 draws from the state the last run left, so a
    // second run does not repeat the first.
    EXPECT_EQ(drawsBetween(before, world.rngState), 6) << "not reseeded: chamber 1 draws on";
}

}  // namespace

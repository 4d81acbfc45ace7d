// Program start and run start. Chamber setup (chamber_setup.cpp) is the third
// reset; a run start ends with it.
#include "game/world.h"

#include "chamber/chamber_setup.h"

namespace {

constexpr int kRunIntegrity = 3;

}  // namespace

void initWorld(World& world) {
    world = World{};
    world.arena = kArena;
    world.rngState = kRngSeed;
}

// The generator, the shake setting, the audio state and the arena outlive a
// run: a new run continues the random sequence rather than replaying it.
void startRun(World& world) {
    world.mode = GameMode::Playing;
    world.score = 0;
    world.chain = 0;
    world.bestChain = 0;
    world.possessions = 0;
    world.hitstop = 0.0f;
    world.shakeTrauma = 0.0f;
    world.flash = 0.0f;
    world.clock = 0.0f;
    world.body.weapon = NEEDLE;
    world.integrity = kRunIntegrity;
    world.hurtTimer = 0.0f;
    for (Particle& spark : world.particles) {
        spark = Particle{};
    }
    setupChamber(world, 1);
}

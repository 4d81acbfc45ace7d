// Sparks and feedback for the Round's launches, banks, bounces, possessions,
// recalls and misfires: the events differ only in their numbers.
#include "round/round_event.h"

#include "render/particles.h"

void raiseRoundEvent(World& world, const RoundEvent& event, Vector2 pos, Color color) {
    spawnParticles(world, pos, color, event.sparkCount, event.sparkSpeed, event.sparkSize);
    if (event.setsFreeze) {
        world.hitstop = event.hitstop;
        world.flash = event.flash;
    }
    addShake(world, event.shake);
}

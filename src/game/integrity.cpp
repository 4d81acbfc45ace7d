/*
 * Applies one hit to the World, ending the run at zero integrity.
 */
#include "game/integrity.h"

void loseIntegrity(World& world, float immunity) {
    world.integrity -= 1;
    world.chain = 0;
    world.hurtTimer = immunity;
    if (world.integrity <= 0) {
        world.mode = GameMode::Lost;
    }
}

// The game's one random generator: a 32-bit xorshift on World::rngState.
#pragma once

#include <cstdint>

#include "game/world.h"

uint32_t nextRandom(World& world);
// One draw scaled into lo..hi, both ends included (24-bit resolution).
float randomRange(World& world, float lo, float hi);

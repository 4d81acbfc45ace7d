// The run's integrity: what a misfire and a hostile hit both cost.
#pragma once

#include "game/world.h"

// Takes a point of integrity: the chain breaks, the body is safe from further
// harm for `immunity` seconds, and the run is lost when none is left. Who
// calls: the misfire and a hostile shot's hit, each after its own sparks.
void loseIntegrity(World& world, float immunity);

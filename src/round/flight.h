// The Round's launch, steered flight, misfire, magnetism and trail.
#pragma once

#include "game/input_frame.h"
#include "game/world.h"

void launchRound(World& world, Vector2 target);
// dt is the scaled step time, realDt the unscaled one (steering, assist).
void updateRound(World& world, const InputFrame& input, float dt, float realDt);

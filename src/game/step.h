// The fixed step of 1/120 s and the blocked-position test.
#pragma once

#include "game/input_frame.h"
#include "game/world.h"

// One fixed step. Called by the frame loop (always with dt = 1/120) and
// directly by the tool modes. Does nothing unless the mode is Playing.
void stepWorld(World& world, const InputFrame& input, float dt);

// Whether a circle of radius r at p sticks out of the arena or overlaps a
// wall grown by r (square corners).
bool isBlocked(const World& world, Vector2 p, float r);

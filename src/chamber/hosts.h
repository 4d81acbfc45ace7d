// Host behaviour: range keeping, strafing, weaving, confinement and the fire
// timer.
#pragma once

#include "game/world.h"

// Called once per fixed step with the step's scaled time.
void updateHosts(World& world, float dt);
// Keeps one Host inside the arena and outside every wall.
void confineHost(const World& world, Host& host);

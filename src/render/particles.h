// The spark pool and the feedback values that events raise.
#pragma once

#include "game/world.h"

void spawnParticles(World& world, Vector2 pos, Color color, int count, float speed, float size);
// Called once per fixed step, last of the pool updates, with the scaled time.
void updateParticles(World& world, float dt);
// Adds to shakeTrauma and keeps it within 0..1.
void addShake(World& world, float amount);

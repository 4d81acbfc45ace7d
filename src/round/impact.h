// What the Round's path meets: banks, armour bounces, possession and recall.
#pragma once

#include "game/world.h"

// The sub-move loop: moves the flying Round through dt seconds along heading
// (at most four sweeps). May end the flight.
void moveRound(World& world, float dt, Vector2 heading);
void recallRound(World& world);

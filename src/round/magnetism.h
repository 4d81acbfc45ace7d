// Host magnetism on the steering aim.
#pragma once

#include "game/world.h"

// The steering aim `desired` (unit), pulled towards a Host that lies almost
// straight ahead of a Round at pos flying along heading (unit). Who calls:
// the steering, every step of a flight.
Vector2 magnetizeAim(const World& world, Vector2 pos, Vector2 heading, Vector2 desired);

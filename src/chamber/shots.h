// Host volleys and the hostile shots they fire.
#pragma once

#include "game/world.h"

void fireVolley(World& world, Host& host, Vector2 target);
// Called once per fixed step, right after updateHosts, with the scaled time.
void updateShots(World& world, float dt);

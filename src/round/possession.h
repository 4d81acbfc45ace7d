// Possession: the Round takes over the Host it struck.
#pragma once

#include "game/world.h"

// Who calls: the Round's sub-move loop, when the Round's path meets Host
// `index` with no armour left to bounce it.
void possessHost(World& world, int index);

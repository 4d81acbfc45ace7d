// What must hold of the World after every fixed step and every frame, checked
// in one pass so that a long soak can afford it after each step.
#pragma once

#include "game/world.h"

// Whether every float of the World is finite, the stale ones included (the
// Round's fields between flights, free pool slots, the whole trail).
bool allFinite(const World& world);

// The first invariant of a single World that does not hold, as a sentence,
// or nullptr when all hold.
const char* brokenInvariant(const World& world);

// Regular Hosts plus the elite: what chamber n (1..6) starts with.
int chamberHostCount(int n);
// Walls laid in chamber n (1..6).
int chamberWallCount(int n);

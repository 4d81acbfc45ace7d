// The six chamber layouts, Host spawning and the count of live Hosts.
#pragma once

#include "game/world.h"

constexpr int kSpawnPointCount = 10;
extern const Vector2 kSpawnPoints[kSpawnPointCount];

void spawnHost(World& world, Vector2 pos, int weapon, bool elite);
int countActiveHosts(const World& world);
// Builds chamber n (1..6): Hosts and shots cleared, body at its start, walls
// laid, Hosts spawned.
void setupChamber(World& world, int n);

// The busiest World the game can hold, shared by the step and draw benchmarks:
// every pool full (16 Hosts with the elite, 96 hostile shots, 512 sparks),
// all 16 walls, the Round in flight with a full trail, and focus held.
//
// The layout is chosen so that one batch of kBusyBatchSteps fixed steps keeps
// it that busy: no shot reaches a wall, the border or the Round, no spark
// burns out, the Round meets no Host, and every Host fires once. A benchmark
// restores the prepared copy before each batch and checks it with
// busyWorldFault before and after one untimed batch.
#pragma once

#include "game/input_frame.h"
#include "game/world.h"

// Fixed steps between two restores of the prepared World.
constexpr int kBusyBatchSteps = 40;

// Builds the World into world (which must not alias a live game World).
void buildBusyWorld(World& world);

// The input the busy World is stepped and drawn with: no movement, the mouse
// straight ahead of the Round, focus held.
InputFrame busyInput();

// nullptr while world is still the busiest World, else what is missing.
const char* busyWorldFault(const World& world);

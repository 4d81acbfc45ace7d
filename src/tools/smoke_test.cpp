// --smoke-test: runs the mechanics checks on a World of its own, with no
// window and no audio device, and reports on standard output only.
#include "tools/smoke_test.h"

#include <cstdio>

#include "tools/smoke_checks.h"

int runSmokeTest() {
    // Prepared as program start and run start would, but silent: no cue plays.
    World world;
    initWorld(world);
    world.audioReady = false;
    startRun(world);
    return runSmokeChecks(world, kSmokeChecks, kSmokeCheckCount, stdout);
}

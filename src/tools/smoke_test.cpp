// --smoke-test: runs the mechanics checks on a World of its own, with no
// window and no audio device, and reports on standard output only. A report
// that could not be written fails the run, with one line on standard error.
#include "tools/smoke_test.h"

#include <cstdio>

#include "tools/smoke_checks.h"
#include "tools/standard_output.h"

int runSmokeTest() {
    // Prepared as program start and run start would, but silent: no cue plays.
    World world;
    initWorld(world);
    world.audioReady = false;
    startRun(world);
    const int code = runSmokeChecks(world, kSmokeChecks, kSmokeCheckCount, stdout);
    if (!finishStandardOutput()) {
        std::fprintf(stderr, "varnek-zolt: smoke test could not write its report to standard output\n");
        return 1;
    }
    return code;
}

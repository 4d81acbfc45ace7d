// The eleven mechanics checks of --smoke-test, as a table, and the runner
// that prints their lines and the summary. runSmokeTest (smoke_test.h) runs
// the table on its own World; tests run single checks on prepared Worlds.
#pragma once

#include <cstdio>

#include "game/world.h"

constexpr int kSmokeLineSize = 96;

// One check's verdict and the exact line it prints, newline included.
struct SmokeLine {
    bool passed;
    char text[kSmokeLineSize];
};

// A check runs on the smoke test's World; checks of pure geometry ignore it.
using SmokeCheck = SmokeLine (*)(World& world);

constexpr int kSmokeCheckCount = 11;
extern const SmokeCheck kSmokeChecks[kSmokeCheckCount];

// Check 7 against a given weapon table: passes when every row allows at
// least one wall bank.
SmokeLine checkSafeBankAllowance(const Weapon* weapons, int count);

// The summary line for a failure count; passed when the count is 0.
SmokeLine smokeSummary(int failures);

// Runs the checks in order on world, printing each line and then the summary
// to out. Returns the exit code: 0 when every check passed, else 1.
int runSmokeChecks(World& world, const SmokeCheck* checks, int count, std::FILE* out);

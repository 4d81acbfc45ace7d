// The smoke test's failure paths, which a correct build never shows: the
// safe-bank check on other weapon tables, the failure lines that carry data,
// the summary, and the runner's exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/smoke_checks.h"

namespace {

// Feeds the smoke checks with worlds and weapon tables built to pass or fail, and compares the
// returned flag and the exact text. Some tests call a check directly, others reach it by its index
// in kSmokeChecks, so reordering that table breaks them. The last test hands stub checks to the
// runner and reads back what it wrote to a temporary stream, together with the exit code.
const char* const kSafeBankPass = "[PASS] every host has the v0.1.1 safe-bank allowance\n";
const char* const kSafeBankFail = "[FAIL] safe-bank allowance\n";

// Works on a copy of the game's row, so kWeapons stays untouched and banks is the one field that
// differs.
Weapon withBanks(int weapon, int banks) {
    Weapon row = kWeapons[weapon];
    row.banks = banks;
    return row;
}

TEST(SmokeChecks, SafeBankAllowanceHoldsOnlyWhenEveryRowAllowsABank) {
    struct Row {
        const char* name;
        int banks[kWeaponCount];
        bool passed;
    };
    // A table passes when the smallest banks value is at least 1. The zeros in the first and last
    // slots show that both ends of the table are read, and -1 shows that a nonzero value alone is
    // not enough.
    const Row rows[] = {
        {"the game's banks", {2, 3, 6, 4}, true},
        {"one bank each", {1, 1, 1, 1}, true},
        {"first row without a bank", {0, 3, 6, 4}, false},
        {"last row without a bank", {2, 3, 6, 0}, false},
        {"a negative allowance", {2, -1, 6, 4}, false},
        {"no banks at all", {0, 0, 0, 0}, false},
    };
    for (const Row& row : rows) {
        Weapon table[kWeaponCount];
        for (int i = 0; i < kWeaponCount; ++i) {
            table[i] = withBanks(i, row.banks[i]);
        }
        const SmokeLine line = checkSafeBankAllowance(table, kWeaponCount);
        EXPECT_EQ(line.passed, row.passed) << row.name;
        EXPECT_STREQ(line.text, row.passed ? kSafeBankPass : kSafeBankFail) << row.name;
    }
}

TEST(SmokeChecks, TheGamesWeaponTableAndTheCheckInTheTableAgree) {
    World world{};
    const SmokeLine fromTable = kSmokeChecks[6](world);
    const SmokeLine direct = checkSafeBankAllowance(kWeapons, kWeaponCount);
    EXPECT_TRUE(fromTable.passed);
    EXPECT_STREQ(fromTable.text, direct.text);
    EXPECT_STREQ(fromTable.text, kSafeBankPass);
}

TEST(SmokeChecks, ChamberSetupFailureLineCarriesTheCounts) {
    struct Row {
        int hosts;
        int walls;
        const char* text;
    };
    const Row rows[] = {
        {3, 2, "[PASS] deterministic chamber setup\n"},
        {4, 2, "[FAIL] deterministic chamber setup (4 enemies, 2 walls)\n"},
        {3, 0, "[FAIL] deterministic chamber setup (3 enemies, 0 walls)\n"},
    };
    for (const Row& row : rows) {
        World world{};
        for (int i = 0; i < row.hosts; ++i) {
            // The active flags alone make up the enemy count, and wallCount alone the wall count;
            // no positions or rectangles are needed. With 4 and 2 the line must read "(4 enemies,
            // 2 walls)".
            world.hosts[i].active = true;
        }
        world.wallCount = row.walls;
        const SmokeLine line = kSmokeChecks[2](world);
        EXPECT_STREQ(line.text, row.text);
        EXPECT_EQ(line.passed, row.hosts == 3 && row.walls == 2);
    }
}

TEST(SmokeChecks, PossessionWithoutATargetPrintsOnlyItsOwnFailureLine) {
    // No Host is active in a fresh World, so there is nobody to possess.
    World world{};
    world.arena = kArena;
    const SmokeLine line = kSmokeChecks[3](world);
    EXPECT_FALSE(line.passed);
    EXPECT_STREQ(line.text, "[FAIL] possession target unavailable\n");
}

TEST(SmokeChecks, SummaryLine) {
    struct Row {
        int failures;
        bool passed;
        const char* text;
    };
    const Row rows[] = {
        {0, true, "SMOKE_TEST_OK: 11 mechanics checks passed\n"},
        {1, false, "SMOKE_TEST_FAILED: 1 check(s) failed\n"},
        {10, false, "SMOKE_TEST_FAILED: 10 check(s) failed\n"},
    };
    for (const Row& row : rows) {
        const SmokeLine line = smokeSummary(row.failures);
        EXPECT_EQ(line.passed, row.passed);
        EXPECT_STREQ(line.text, row.text);
    }
}

SmokeLine passing(World&) { return {true, "[PASS] a\n"}; }
SmokeLine failing(World&) { return {false, "[FAIL] b\n"}; }

std::string runToText(const SmokeCheck* checks, int count, int& exitCode) {
    World world{};
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    exitCode = runSmokeChecks(world, checks, count, out);
    // The runner leaves the stream at its end, so it must be rewound before reading. Lines longer
    // than the buffer arrive in pieces and are joined again by the append.
    std::rewind(out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        text += buffer;
    }
    std::fclose(out);
    return text;
}

TEST(SmokeChecks, RunnerPrintsEveryLineThenTheSummaryAndCountsFailures) {
    int exitCode = -1;
    // Two checks run, yet the expected summary says 11: smokeSummary receives only the number of
    // failures, so its passing text does not depend on count.
    const SmokeCheck allPass[] = {passing, passing};
    EXPECT_EQ(runToText(allPass, 2, exitCode),
              "[PASS] a\n[PASS] a\nSMOKE_TEST_OK: 11 mechanics checks passed\n");
    EXPECT_EQ(exitCode, 0);

    const SmokeCheck oneFails[] = {passing, failing, passing};
    EXPECT_EQ(runToText(oneFails, 3, exitCode),
              "[PASS] a\n[FAIL] b\n[PASS] a\nSMOKE_TEST_FAILED: 1 check(s) failed\n");
    EXPECT_EQ(exitCode, 1);

    // Two failures still give exit code 1; the number of failures appears in the summary only.
    const SmokeCheck twoFail[] = {failing, failing};
    EXPECT_EQ(runToText(twoFail, 2, exitCode),
              "[FAIL] b\n[FAIL] b\nSMOKE_TEST_FAILED: 2 check(s) failed\n");
    EXPECT_EQ(exitCode, 1);
}

}  // namespace

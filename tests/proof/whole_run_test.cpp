// A whole run, won through input alone: the scripted player plays the six
// chambers from run start to the "MAGAZINE EMPTY" panel, and the run's
// bookkeeping is checked on the way, step by step, against what the player
// saw happen.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "chamber/chamber_setup.h"
#include "game/step.h"
#include "scripted_player.h"
#include "step_rules.h"
#include "world_checks.h"

namespace {

constexpr long kStepsPerMinute = 60 * 120;
constexpr long kRunLimit = 20 * kStepsPerMinute;  // a run that takes longer has failed

// What the player saw of the run, from the World before and after each step.
struct RunLog {
    std::vector<int> chambersEntered;
    std::vector<int> hostsAtEntry;
    std::vector<int> eliteArmour;  // each value the elite's armour took, in order
    bool elitePossessed = false;
    bool eliteArmourLeftAtPossession = false;
    int expectedScore = 0;
    int highestChain = 0;
    int hits = 0;  // integrity points lost, by hostile shots and misfires
    long steps = 0;
    long allocations = 0;
};

void observe(const StepSnapshot& before, const World& after, RunLog& log) {
    if (after.chamber != before.chamber) {
        log.chambersEntered.push_back(after.chamber);
        log.hostsAtEntry.push_back(countActiveHosts(after));
    }
    for (int i = 0; i < kMaxHosts; ++i) {
        const Host& h = after.hosts[i];
        if (h.active && h.elite &&
            (log.eliteArmour.empty() || log.eliteArmour.back() != h.armour)) {
            log.eliteArmour.push_back(h.armour);
        }
    }
    const int slot = possessedSlot(before, after);
    if (slot >= 0) {
        const bool cleared = countActiveHosts(after) == 0;
        log.expectedScore += possessionScore(before.chain + 1, after.round.banks,
                                             before.elite[slot], cleared, after.chamber);
        if (before.elite[slot]) {
            log.elitePossessed = true;
            log.eliteArmourLeftAtPossession = before.armour[slot] != 1;
        }
    }
    const int highest = highestChain(before, after);
    if (highest > log.highestChain) log.highestChain = highest;
    log.hits += before.integrity - after.integrity;
}

std::string describe(const World& w, const RunLog& log) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "after %ld steps (%.1f s): mode %d, chamber %d, Hosts left %d, integrity %d, "
                  "possessions %d, score %d",
                  log.steps, static_cast<double>(log.steps) / 120.0, static_cast<int>(w.mode),
                  w.chamber, countActiveHosts(w), w.integrity, w.possessions, w.score);
    return text;
}

struct StyleCase {
    const char* name;
    PlayStyle style;
};

const StyleCase kStyles[] = {
    {"TurnsAndBanks", PlayStyle::TurnsAndBanks},
    {"StraightShotsAndWalking", PlayStyle::StraightShotsAndWalking},
};

// Names the case in test listings by its style rather than its bytes.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class WholeRun : public ::testing::TestWithParam<StyleCase> {};

TEST_P(WholeRun, ScriptedPlayerEmptiesTheMagazine) {
    // Two Worlds of about 30 kB each: on the heap, not the stack.
    auto world = std::make_unique<World>();
    auto scratch = std::make_unique<World>();
    initWorld(*world);
    startRun(*world);
    ScriptedPlayer player = makeScriptedPlayer(scratch.get(), GetParam().style);
    RunLog log;
    log.chambersEntered.push_back(world->chamber);
    log.hostsAtEntry.push_back(countActiveHosts(*world));

    while (world->mode == GameMode::Playing && log.steps < kRunLimit) {
        const InputFrame input = scriptedInput(player, *world);
        const StepSnapshot before = snapshotOf(*world);
        startCountingAllocations();
        stepWorld(*world, input, kStep);
        log.allocations += stopCountingAllocations();
        ++log.steps;

        const char* rule = brokenStepRule(before, input, *world);
        ASSERT_EQ(rule, nullptr) << rule << ", " << describe(*world, log);
        const char* invariant = brokenInvariant(*world);
        ASSERT_EQ(invariant, nullptr) << invariant << ", " << describe(*world, log);
        observe(before, *world, log);
        ASSERT_EQ(world->score, log.expectedScore) << describe(*world, log);
        ASSERT_EQ(world->bestChain, log.highestChain) << describe(*world, log);
    }

    ASSERT_EQ(world->mode, GameMode::Won)
        << "the run did not end in a win: " << describe(*world, log);
    EXPECT_EQ(log.chambersEntered, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(log.hostsAtEntry, (std::vector<int>{3, 4, 5, 6, 7, 5}));
    EXPECT_EQ(world->possessions, 30);
    EXPECT_EQ(world->score, log.expectedScore);
    EXPECT_GT(world->score, 0);
    EXPECT_EQ(world->bestChain, log.highestChain);
    EXPECT_EQ(log.eliteArmour, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(log.elitePossessed);
    EXPECT_FALSE(log.eliteArmourLeftAtPossession);
    EXPECT_EQ(world->integrity, 3 - log.hits);
    EXPECT_EQ(log.allocations, 0) << "stepWorld allocated on the heap";
    std::printf(
        "%s: won in %.1f s of game time (%ld steps): score %d, best chain %d, %d hit(s); "
        "%ld turned and %ld focused shots, %ld steps walked; %ld searches, %ld steps "
        "looked ahead\n",
        GetParam().name, static_cast<double>(log.steps) / 120.0, log.steps, world->score,
        world->bestChain, log.hits, player.turnedShots, player.focusShots, player.walkingSteps,
        player.searches, player.simulatedSteps);
}

INSTANTIATE_TEST_SUITE_P(Styles, WholeRun, ::testing::ValuesIn(kStyles),
                         [](const ::testing::TestParamInfo<StyleCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// The soak and the whole run are only as good as their checks: each check
// must catch the fault it names. Each row breaks one thing in a sound World.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "step_rules.h"
#include "world_checks.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct WorldFault {
    const char* what;
    const char* reported;  // part of the sentence the check must give
    void (*breakIt)(World&);
};

// A row should leave the other fields sound: brokenInvariant gives back one sentence, and a second
// fault could be the one it names. The rows for free slots require the finite check to cover
// unused array entries as well as live ones.
const WorldFault kWorldFaults[] = {
    {"NaN in a free spark", "NaN or infinite", [](World& w) { w.particles[500].vel.y = kNaN; }},
    {"infinity at the end of the trail", "NaN or infinite",
     [](World& w) { w.round.trail[47].x = kInf; }},
    {"NaN in a free shot slot", "NaN or infinite", [](World& w) { w.shots[95].life = kNaN; }},
    {"NaN in the clock", "NaN or infinite", [](World& w) { w.clock = kNaN; }},
    {"shake above 1", "shakeTrauma", [](World& w) { w.shakeTrauma = 1.01f; }},
    {"flash below 0", "flash", [](World& w) { w.flash = -0.01f; }},
    {"bestChain below chain", "bestChain",
     [](World& w) {
         w.chain = 3;
         w.bestChain = 2;
     }},
    {"integrity 4", "integrity outside", [](World& w) { w.integrity = 4; }},
    {"Lost with integrity left", "integrity out of step",
     [](World& w) { w.mode = GameMode::Lost; }},
    {"body 15 px from the left edge", "the body stands",
     [](World& w) {
         // x 70 is 15 px in from a left edge at 55. The height is the body's starting one, so x
         // alone is wrong.
         w.body.pos = {70.0f, 365.0f};
     }},
    {"body 15 px from a wall", "the body stands",
     [](World& w) {
         w.body.pos = {460.0f, 300.0f};
     }},
    {"a Host inside a wall", "a Host stands",
     [](World& w) {
         w.hosts[0].pos = {490.0f, 300.0f};
     }},
    {"a Host with two armour", "armour", [](World& w) { w.hosts[1].armour = 2; }},
    {"trail past its capacity", "trailCount", [](World& w) { w.round.trailCount = 49; }},
    {"a live shot inside a wall", "a live shot",
     [](World& w) {
         // The shot is made live with a radius and some life left, so that its place inside the
         // wall is what gets reported.
         w.shots[3].active = true;
         w.shots[3].pos = {490.0f, 300.0f};
         w.shots[3].radius = 4.5f;
         w.shots[3].life = 2.0f;
     }},
    {"a flying Round far outside the arena", "left the arena",
     [](World& w) {
         // Count, radius and life make a believable flight; the place is the fault. x 20 lies 35
         // px beyond the left edge at 55, five times the radius of 7.
         w.round.inFlight = true;
         w.round.trailCount = 1;
         w.round.radius = 7.0f;
         w.round.life = 1.0f;
         w.round.pos = {20.0f, 365.0f};
     }},
    {"a wall missing", "wallCount", [](World& w) { w.wallCount = 1; }},
};

class Checks : public ::testing::Test {
protected:
    // gtest calls this once per test, and the table tests call it again for each row on the same
    // store, so initWorld has to clear whatever a row broke. A NaN left in particles[500] could
    // otherwise be reported in place of the next row's fault.
    void SetUp() override {
        initWorld(world());
        startRun(world());
    }
    World& world() { return *store; }
    std::unique_ptr<World> store = std::make_unique<World>();
};

TEST_F(Checks, SoundRunStartPassesEveryCheck) {
    EXPECT_TRUE(allFinite(world()));
    EXPECT_EQ(brokenInvariant(world()), nullptr);
}

TEST_F(Checks, EachBrokenInvariantIsNamed) {
    for (const WorldFault& fault : kWorldFaults) {
        SCOPED_TRACE(fault.what);
        SetUp();
        fault.breakIt(world());
        const char* reported = brokenInvariant(world());
        // Ends the test on null, since a std::string cannot be built from a null pointer. A wrong
        // sentence is a mere EXPECT, so the rows after it still run.
        ASSERT_NE(reported, nullptr);
        EXPECT_NE(std::string(reported).find(fault.reported), std::string::npos) << reported;
    }
}

struct StepFault {
    const char* what;
    const char* reported;
    void (*breakIt)(World&);
};

// A possession of slot 0 with the Round flying, as the game does it: chain 1,
// score 100 plus 20 per bank left.
void possessFirst(World& w) {
    w.hosts[0].active = false;
    w.possessions += 1;
    w.chain = 1;
    w.bestChain = 1;
    w.round.inFlight = false;
    // Two banks left make the score 100 + 2 * 20 = 140, so this value and the one added below
    // change together.
    w.round.banks = 2;
    w.score += 140;
}

const StepFault kStepFaults[] = {
    {"score without a possession", "score changed", [](World& w) { w.score += 100; }},
    {"chain grown without a possession", "chain changed",
     [](World& w) {
         w.chain = 1;
         w.bestChain = 1;
     }},
    {"possession scored short", "scored other",
     [](World& w) {
         possessFirst(w);
         w.score -= 20;
     }},
    {"possession without its link", "one link",
     [](World& w) {
         possessFirst(w);
         // The chain goes from 0 to 2 in one possession; bestChain follows it so that the missing
         // link is the one rule broken.
         w.chain = 2;
         w.bestChain = 2;
     }},
    {"possession that forgot bestChain", "bestChain",
     [](World& w) {
         possessFirst(w);
         w.bestChain = 0;
     }},
    {"two Hosts gone in one possession", "no single Host",
     [](World& w) {
         possessFirst(w);
         w.hosts[1].active = false;
     }},
    {"a Host gone without a possession", "without a possession",
     [](World& w) { w.hosts[2].active = false; }},
    {"two chambers at once", "chamber changed", [](World& w) { w.chamber = 3; }},
    {"two integrity points in a step", "integrity by other",
     [](World& w) {
         w.integrity = 1;
         w.chain = 0;
     }},
    {"paused by a step", "Won or Lost", [](World& w) { w.mode = GameMode::Paused; }},
    {"won in chamber 1", "Won before", [](World& w) { w.mode = GameMode::Won; }},
    {"lost with integrity left", "Lost with integrity", [](World& w) { w.mode = GameMode::Lost; }},
};

TEST_F(Checks, EachBrokenStepRuleIsNamed) {
    for (const StepFault& fault : kStepFaults) {
        SCOPED_TRACE(fault.what);
        SetUp();
        // The Round flies before the snapshot because a possession ends a flight. The snapshot
        // then holds the start of the step, and breakIt plays the part of the step itself.
        world().round.inFlight = true;
        const StepSnapshot before = snapshotOf(world());
        fault.breakIt(world());
        const char* reported = brokenStepRule(before, InputFrame{}, world());
        ASSERT_NE(reported, nullptr);
        EXPECT_NE(std::string(reported).find(fault.reported), std::string::npos) << reported;
    }
}

TEST_F(Checks, SoundPossessionPassesTheStepRules) {
    world().round.inFlight = true;
    const StepSnapshot before = snapshotOf(world());
    // Several rows above spoil one part of possessFirst. Passing here unspoiled shows that their
    // reports come from the spoiling and not from the helper.
    possessFirst(world());
    EXPECT_EQ(brokenStepRule(before, InputFrame{}, world()), nullptr);
}

}  // namespace

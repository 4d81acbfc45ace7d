// The six chambers: walls, Host positions, weapons and slot order, and the
// draws that give each Host its phase and first fire delay.
#include <vector>

#include "chamber/chamber_setup.h"
#include "game/step.h"
#include "sim_fixture.h"

namespace {

// Checks that building a chamber or starting a run leaves the world in one exact state, whatever
// it held before. The expected chambers are written out as rows; one test walks through them,
// fills the world with leftovers before each setupChamber call, then compares wall by wall and
// slot by slot. Several other tests compare rngState, because the number and order of random draws
// is part of the expected result. The last test covers the opposite side: run state that setup has
// to leave alone.
struct HostRow {
    Vector2 pos;
    int weapon;
    bool elite;
};

// Entry i of each list is compared with index i of the world's arrays, so reordering the Hosts
// here changes what is tested.
struct Roster {
    int chamber;
    std::vector<Rectangle> walls;
    std::vector<HostRow> hosts;  // slot order
};

// Walls are x, y, width, height. The numbers are written out here, not read from the game's
// tables, so a change to a table shows up as a failure.
const Roster kRosters[] = {
    {1,
     {{475, 220, 34, 170}, {720, 410, 34, 165}},
     {{{1030, 520}, NEEDLE, false}, {{820, 365}, FANSHOT, false}, {{620, 165}, BANKER, false}}},
    // Points 3 and 4 lie within 24 px of the long walls: 6 and 7 stand in.
    {2,
     {{380, 155, 220, 28}, {380, 545, 220, 28}, {755, 285, 32, 165}},
     {{{820, 365}, FANSHOT, false},
      {{490, 365}, BANKER, false},
      {{1110, 365}, HOOK, false},
      {{980, 350}, NEEDLE, false}}},
    {3,
     {{365, 260, 190, 28}, {365, 455, 190, 28}, {725, 190, 28, 150}, {725, 440, 28, 150}},
     {{{620, 165}, BANKER, false},
      {{620, 565}, HOOK, false},
      {{980, 350}, NEEDLE, false},
      {{490, 365}, FANSHOT, false},
      {{1110, 365}, BANKER, false}}},
    {4,
     {{320, 210, 28, 300}, {555, 315, 175, 28}, {910, 210, 28, 300}},
     {{{620, 565}, HOOK, false},
      {{980, 350}, NEEDLE, false},
      {{490, 365}, FANSHOT, false},
      {{1110, 365}, BANKER, false},
      {{785, 165}, HOOK, false},
      {{785, 565}, NEEDLE, false}}},
    {5,
     {{300, 235, 180, 26},
      {300, 485, 180, 26},
      {660, 235, 180, 26},
      {660, 485, 180, 26},
      {555, 335, 28, 90}},
     {{{980, 350}, NEEDLE, false},
      {{490, 365}, FANSHOT, false},
      {{1110, 365}, BANKER, false},
      {{785, 165}, HOOK, false},
      {{785, 565}, NEEDLE, false},
      {{1100, 190}, FANSHOT, false},
      {{1030, 520}, BANKER, false}}},
    {6,
     {{350, 190, 28, 140},
      {350, 460, 28, 140},
      {870, 190, 28, 140},
      {870, 460, 28, 140},
      {570, 220, 110, 24},
      {570, 520, 110, 24}},
     {{{490, 365}, FANSHOT, false},
      {{1110, 365}, BANKER, false},
      {{785, 165}, HOOK, false},
      {{785, 565}, NEEDLE, false},
      {{1040, 365}, BANKER, true}}},
};

class ChamberSetupTest : public SimTest {
protected:
    // Leftovers of a previous chamber that setup must clear.
    void dirtyPools() {
        // Fills every slot, since a chamber may need only three: a setup that overwrote just the
        // slots it uses would leave the others active and fail the count.
        for (int i = 0; i < kMaxHosts; ++i) {
            world.hosts[i].active = true;
            world.hosts[i].pos = {1.0f, 2.0f};
        }
        for (HostShot& s : world.shots) s.active = true;
        // More than the six walls of the largest roster, so the count has to be set afresh and not
        // added to.
        world.wallCount = 16;
        world.round.inFlight = true;
        world.clearTimer = 0.2f;
        // Set to 0 because setup must raise it to 1.3; a leftover 1.3 would hide a missing write.
        world.introTimer = 0.0f;
        world.body.pos = {900.0f, 500.0f};
        world.body.aim = {0.0f, -1.0f};
    }
};

TEST_F(ChamberSetupTest, BuildsEveryChamberFromItsTables) {
    for (const Roster& r : kRosters) {
        SCOPED_TRACE(r.chamber);
        dirtyPools();
        setupChamber(world, r.chamber);

        EXPECT_EQ(world.chamber, r.chamber);
        EXPECT_FLOAT_EQ(world.introTimer, 1.3f);
        EXPECT_EQ(world.clearTimer, 0.0f);
        EXPECT_FALSE(world.round.inFlight);
        EXPECT_EQ(world.body.pos.x, 155.0f);
        EXPECT_EQ(world.body.pos.y, 365.0f);
        // prevPos has to match pos, or the body would seem to have moved before its first step.
        EXPECT_EQ(world.body.prevPos.x, 155.0f);
        EXPECT_EQ(world.body.prevPos.y, 365.0f);
        EXPECT_EQ(world.body.aim.x, 1.0f);
        EXPECT_EQ(world.body.aim.y, 0.0f);
        EXPECT_EQ(activeShots(), 0);

        // ASSERT, because the loop below indexes by the roster's size. A wrong count ends the
        // whole test, so the chambers after this one go unchecked.
        ASSERT_EQ(world.wallCount, static_cast<int>(r.walls.size()));
        for (size_t i = 0; i < r.walls.size(); ++i) {
            EXPECT_EQ(world.walls[i].x, r.walls[i].x) << "wall " << i;
            EXPECT_EQ(world.walls[i].y, r.walls[i].y) << "wall " << i;
            EXPECT_EQ(world.walls[i].width, r.walls[i].width) << "wall " << i;
            EXPECT_EQ(world.walls[i].height, r.walls[i].height) << "wall " << i;
        }

        // The count, together with the active check on slots 0 to n - 1, shows that the Hosts fill
        // the lowest slots without gaps and that no slot beyond them is active.
        ASSERT_EQ(countActiveHosts(world), static_cast<int>(r.hosts.size()));
        for (size_t i = 0; i < r.hosts.size(); ++i) {
            const Host& h = world.hosts[i];
            const HostRow& want = r.hosts[i];
            SCOPED_TRACE(i);
            EXPECT_TRUE(h.active);
            EXPECT_EQ(h.pos.x, want.pos.x);
            EXPECT_EQ(h.pos.y, want.pos.y);
            EXPECT_EQ(h.prevPos.x, want.pos.x);
            EXPECT_EQ(h.prevPos.y, want.pos.y);
            EXPECT_EQ(h.vel.x, 0.0f);
            EXPECT_EQ(h.vel.y, 0.0f);
            EXPECT_EQ(h.weapon, want.weapon);
            EXPECT_EQ(h.elite, want.elite);
            EXPECT_EQ(h.radius, want.elite ? 42.0f : 21.0f);
            EXPECT_EQ(h.armour, want.elite ? 3 : 1);
            // Phase and fireTimer are random, so only their ranges are checked here; the first-run
            // test below compares exact values.
            EXPECT_GE(h.phase, 0.0f);
            EXPECT_LE(h.phase, 6.2831855f);
            EXPECT_GE(h.fireTimer, 0.45f);
            EXPECT_LE(h.fireTimer, 1.40f);
        }
    }
}

// Setup comes first so that the world holds chamber 2's walls. The long walls end at x = 380 + 220
// = 600, so positions such as (620, 165) and (620, 565), which chamber 3 uses, are only 20 px away
// and inside the 24 px margin. Points 2 and 5 show that the margin does not rule out everything.
TEST_F(ChamberSetupTest, ChamberTwoReplacesTheBlockedSpawnPoints) {
    setupChamber(world, 2);
    EXPECT_TRUE(isBlocked(world, kSpawnPoints[3], 24.0f));
    EXPECT_TRUE(isBlocked(world, kSpawnPoints[4], 24.0f));
    EXPECT_FALSE(isBlocked(world, kSpawnPoints[2], 24.0f));
    EXPECT_FALSE(isBlocked(world, kSpawnPoints[5], 24.0f));
}

TEST_F(ChamberSetupTest, FirstRunHostsTakeTheFirstSixDrawsInSlotOrder) {
    static World reference;
    // The comparison needs both generators to start from the same state, so startRun may not draw
    // anything before its first Host.
    initWorld(reference);
    startRun(world);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Within a slot, phase is drawn before fireTimer. Swapping the two would use the same
        // number of draws but give other values.
        EXPECT_EQ(world.hosts[i].phase, randomRange(reference, 0.0f, 6.2831855f));
        EXPECT_EQ(world.hosts[i].fireTimer, randomRange(reference, 0.45f, 1.40f));
    }
    // Equal states at the end show that the run start made no draw beyond these six.
    EXPECT_EQ(world.rngState, reference.rngState);
}

TEST_F(ChamberSetupTest, SecondRunContinuesTheSequence) {
    static World first;
    startRun(world);
    // A full copy, taken before the second startRun overwrites the Hosts and walls it is compared
    // with.
    first = world;
    const uint32_t afterFirst = world.rngState;

    startRun(world);

    // Three Hosts at two draws each. A run start that reseeded the generator would repeat the
    // first run's phases and timers.
    EXPECT_EQ(drawsBetween(afterFirst, world.rngState), 6);
    ASSERT_EQ(world.wallCount, first.wallCount);
    for (int i = 0; i < world.wallCount; ++i) {
        EXPECT_EQ(world.walls[i].x, first.walls[i].x);
        EXPECT_EQ(world.walls[i].y, first.walls[i].y);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(world.hosts[i].pos.x, first.hosts[i].pos.x);
        EXPECT_EQ(world.hosts[i].pos.y, first.hosts[i].pos.y);
        EXPECT_EQ(world.hosts[i].weapon, first.hosts[i].weapon);
        EXPECT_NE(world.hosts[i].phase, first.hosts[i].phase);
        EXPECT_NE(world.hosts[i].fireTimer, first.hosts[i].fireTimer);
    }
}

TEST_F(ChamberSetupTest, SpawnHostTakesTheLowestFreeSlot) {
    setupChamber(world, 1);
    // Chamber 1 fills slots 0 to 2, so this leaves a gap at 1 below the free slot 3. The new Host
    // must take the gap.
    world.hosts[1].active = false;
    const uint32_t before = world.rngState;

    spawnHost(world, {600.0f, 400.0f}, HOOK, true);

    EXPECT_TRUE(world.hosts[1].active);
    EXPECT_EQ(world.hosts[1].pos.x, 600.0f);
    EXPECT_EQ(world.hosts[1].weapon, HOOK);
    EXPECT_FALSE(world.hosts[3].active);
    // An elite costs the same two draws as an ordinary Host.
    EXPECT_EQ(drawsBetween(before, world.rngState), 2);
}

TEST_F(ChamberSetupTest, SpawnHostOnAFullPoolChangesNothing) {
    for (int i = 0; i < kMaxHosts; ++i) {
        world.hosts[i].active = true;
        // A different x for each slot, so an overwritten Host can be told from its neighbours.
        world.hosts[i].pos = {100.0f + i, 200.0f};
        world.hosts[i].weapon = i % 4;
    }
    const uint32_t before = world.rngState;

    spawnHost(world, {600.0f, 400.0f}, HOOK, false);

    // With no free slot, spawnHost must give up before it draws, or the failed spawn would shift
    // the random values of everything after it.
    EXPECT_EQ(world.rngState, before);
    EXPECT_EQ(countActiveHosts(world), kMaxHosts);
    for (int i = 0; i < kMaxHosts; ++i) {
        EXPECT_EQ(world.hosts[i].pos.x, 100.0f + i);
        EXPECT_EQ(world.hosts[i].weapon, i % 4);
    }
}

TEST_F(ChamberSetupTest, RunStateCarriesIntoTheNextChamber) {
    startRun(world);
    // Set after startRun and before setupChamber, so a reset that belongs to the run start but was
    // placed in chamber setup would be caught.
    world.integrity = 2;
    world.hurtTimer = 0.4f;
    world.body.weapon = HOOK;
    world.score = 1234;
    world.chain = 4;
    world.bestChain = 6;
    world.possessions = 7;
    world.shakeTrauma = 0.5f;
    world.flash = 0.2f;
    world.hitstop = 0.05f;
    world.particles[7].active = true;

    setupChamber(world, 2);

    EXPECT_EQ(world.integrity, 2);
    EXPECT_EQ(world.hurtTimer, 0.4f);
    EXPECT_EQ(world.body.weapon, HOOK);
    EXPECT_EQ(world.score, 1234);
    EXPECT_EQ(world.chain, 4);
    EXPECT_EQ(world.bestChain, 6);
    EXPECT_EQ(world.possessions, 7);
    EXPECT_EQ(world.shakeTrauma, 0.5f);
    EXPECT_EQ(world.flash, 0.2f);
    EXPECT_EQ(world.hitstop, 0.05f);
    EXPECT_TRUE(world.particles[7].active);
}

}  // namespace

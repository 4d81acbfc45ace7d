// What the Round's path meets: banks, recall, armour bounces, possession and
// the chamber clear, and the order of contacts within the sub-move loop.
#include <gtest/gtest.h>

#include <cmath>

#include "round/flight.h"
#include "round/impact.h"
#include "round/possession.h"
#include "round/sweep.h"
#include "round_fixture.h"

namespace {

// Runs the Round into walls and Hosts and checks what each contact does to it and to the World.
// moveRound flies a step in at most four sub-moves, each ending at the earliest contact. A wall
// costs a bank or, with none left, recalls the Round; a Host is possessed, unless it is an elite
// with armour to spare, which throws the Round back. possessHost and recallRound are also called
// directly. Distances to walls use faces grown by the Round's radius of 7, so its centre can be
// treated as a point.
constexpr float kTol = 1e-3f;

using Impact = RoundFixture;

float distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// ---- Banks and recall ----------------------------------------------------------

TEST_F(Impact, NeedleBanksTwiceThenRecallsSafely) {
    // A corridor 26 px wide between the grown faces of two walls.
    addWall({560, 200, 20, 300});
    // The grown faces are at 580 + 7 = 587 and 620 - 7 = 613, which leaves the 26 px.
    addWall({620, 200, 20, 300});
    world.chain = 3;
    world.score = 500;
    world.body.pos = {155, 365};
    Round& round = fly({600, 365}, {980, 0});
    // The cap on steps ends the loop even if the Round is never recalled, so a fault shows as a
    // failed check and not as a hang.
    for (int step = 0; step < 30 && round.inFlight; ++step) {
        // The pointer is moved onto the Round for each step, so steering does not bend the path
        // between the walls.
        updateRound(world, {{0, 0}, round.pos, false, false}, kStep, kStep);
    }
    EXPECT_FALSE(round.inFlight);
    const std::vector<float> pitches = pitchesOf(SoundCue::impact);
    ASSERT_EQ(pitches.size(), 3u);
    // A bank's pitch is 0.92 + 0.04 for each bank still left: 0.96 with one left, 0.92 with none.
    // The third cue is the recall's own 0.72.
    EXPECT_NEAR(pitches[0], 0.96f, 1e-5f);
    EXPECT_NEAR(pitches[1], 0.92f, 1e-5f);
    EXPECT_NEAR(pitches[2], 0.72f, 1e-5f);
    EXPECT_EQ(cues.size(), 3u);
    EXPECT_EQ(round.banks, 0);
    // A recall costs the chain but, unlike a misfire, neither integrity nor hurt time; the score
    // stays as well.
    EXPECT_EQ(world.integrity, 3);
    EXPECT_EQ(world.hurtTimer, 0.0f);
    EXPECT_EQ(world.chain, 0);
    EXPECT_EQ(world.score, 500);
    EXPECT_EQ(world.body.pos.x, 155.0f);
    EXPECT_EQ(world.body.prevPos.x, 155.0f);
    EXPECT_EQ(world.body.prevPos.y, 365.0f);
}

TEST_F(Impact, BankMirrorsTheVelocityAboutTheNormalAndKeepsTheSpeed) {
    struct Row {
        const char* name;
        Vector2 direction;
        Rectangle wall;
        float dt;
        Vector2 normal;
        Vector2 after;  // unit direction after the bank
    };
    // Direction (1, 0.35) has the unit form (0.9439, 0.3304), and a normal along x flips only the
    // x part. The times are long enough to arrive: the grown left face is 33 px away and 0.05 s
    // covers about 46 px in x.
    const Row rows[] = {
        {"into a left face", {1, 0.35f}, {640, 200, 20, 300}, 0.05f, {-1, 0}, {-0.9439f, 0.3304f}},
        {"into a top face", {0.35f, 1}, {400, 420, 400, 20}, 0.1f, {0, -1}, {0.3304f, -0.9439f}},
    };
    for (const Row& row : rows) {
        // The wall of the last row would otherwise still stand in this one's path.
        world.wallCount = 0;
        addWall(row.wall);
        cues.clear();
        world.shakeTrauma = 0.0f;
        const Vector2 dir = normalize(row.direction);
        Round& round = fly({600, 365}, {980 * dir.x, 980 * dir.y});
        moveRound(world, row.dt, dir);
        EXPECT_TRUE(round.inFlight) << row.name;
        EXPECT_EQ(round.banks, 1) << row.name;
        EXPECT_NEAR(round.vel.x, 980 * row.after.x, 0.1f) << row.name;
        EXPECT_NEAR(round.vel.y, 980 * row.after.y, 0.1f) << row.name;
        EXPECT_NEAR(std::hypot(round.vel.x, round.vel.y), 980.0f, 1e-2f) << row.name;
        EXPECT_FLOAT_EQ(round.bankTimer, 0.18f) << row.name;
        EXPECT_EQ(round.bankNormal.x, row.normal.x) << row.name;
        EXPECT_EQ(round.bankNormal.y, row.normal.y) << row.name;
        EXPECT_FLOAT_EQ(world.shakeTrauma, 0.18f) << row.name;
        EXPECT_EQ(world.hitstop, 0.0f) << row.name;
        EXPECT_EQ(world.flash, 0.0f) << row.name;
        ASSERT_EQ(cues.size(), 1u) << row.name;
        EXPECT_NEAR(cues[0].pitch, 0.96f, 1e-5f) << row.name;
    }
    // Particles are not cleared between the rows, so this is two banks of 10 each.
    EXPECT_EQ(activeParticles(), 20);
}

TEST_F(Impact, BankLeavesTheRoundPushedOffTheSurfaceSoItDoesNotStrikeItAgain) {
    addWall({667, 300, 20, 100});  // grown left face at x 660
    Round& round = fly({600, 365}, {960, 0});
    // 960 * 0.0625 is exactly 60 px, so the move ends on the grown face at 660 with no time left
    // over, and a contact at the very end must still count.
    moveRound(world, 0.0625f, {1, 0});  // reaches the face exactly at the end
    // The bank sets the Round 0.35 px off the face along the normal: 660 - 0.35.
    EXPECT_NEAR(round.pos.x, 659.65f, 1e-4f);
    EXPECT_EQ(round.banks, 1);
    moveRound(world, kStep, {-1, 0});
    // If the Round still touched the face, this second move would have spent another bank and left
    // 0.
    EXPECT_EQ(round.banks, 1);
    EXPECT_NEAR(round.pos.x, 659.65f - 8.0f, 1e-4f);
}

TEST_F(Impact, WallWithNoBankLeftRecallsFromThePushedOffContact) {
    addWall({667, 300, 20, 100});
    world.chain = 5;
    // The body stands away from the Round's origin so that its return to (155, 365) can be seen.
    world.body.pos = {300, 200};
    Round& round = fly({600, 365}, {960, 0});
    round.origin = {155, 365};
    round.banks = 0;
    moveRound(world, 0.0625f, {1, 0});
    EXPECT_FALSE(round.inFlight);
    // The push off the surface comes before the recall, so the Round is left at the same place as
    // after a bank.
    EXPECT_NEAR(round.pos.x, 659.65f, 1e-4f);
    EXPECT_EQ(world.chain, 0);
    EXPECT_EQ(world.body.pos.x, 155.0f);
    EXPECT_EQ(world.body.prevPos.y, 365.0f);
    EXPECT_FLOAT_EQ(world.hitstop, 0.035f);
    EXPECT_FLOAT_EQ(world.flash, 0.12f);
    EXPECT_FLOAT_EQ(world.shakeTrauma, 0.28f);
    EXPECT_EQ(activeParticles(), 18);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].cue, SoundCue::impact);
    EXPECT_FLOAT_EQ(cues[0].pitch, 0.72f);
}

TEST_F(Impact, RoundStartingInsideAWallSpendsABankPerSubMoveWithoutMoving) {
    struct Row {
        int weapon;
        bool inFlight;
        int banksAfter;
        int impactCues;
    };
    // With a contact at time 0 in each sub-move, NEEDLE runs out after two banks and is recalled
    // on the third, while BANKER still has banks when the limit of four sub-moves ends the step.
    const Row rows[] = {
        {NEEDLE, false, 0, 3},  // bank, bank, recall
        {BANKER, true, 2, 4},   // four sub-moves, four banks, no progress
    };
    for (const Row& row : rows) {
        world.wallCount = 0;
        addWall({590, 355, 20, 20});
        cues.clear();
        Round& round = fly({600, 365}, {kWeapons[row.weapon].speed, 0}, row.weapon);
        moveRound(world, kStep, {1, 0});
        EXPECT_EQ(round.inFlight, row.inFlight) << row.weapon;
        EXPECT_EQ(round.banks, row.banksAfter) << row.weapon;
        // Inside the wall there is no face to be pushed from. Pushes of 0.35 px would show here at
        // least for NEEDLE, whose three contacts could not cancel out.
        EXPECT_EQ(round.pos.x, 600.0f) << row.weapon;
        EXPECT_EQ(round.vel.x, kWeapons[row.weapon].speed) << row.weapon;
        EXPECT_EQ(pitchesOf(SoundCue::impact).size(), static_cast<size_t>(row.impactCues));
    }
}

TEST_F(Impact, NarrowCornerUsesUpFourSubMovesAndDropsTheRestOfTheStep) {
    addWall({580, 300, 13, 100});  // grown right face at x 600
    addWall({609, 300, 20, 100});  // grown left face at x 602
    Round& round = fly({601, 350}, {1120, 0}, BANKER);
    // BANKER would cover 1120 / 120 = 9.33 px. The sub-moves go 601 to 602, 601.65 to 600, 600.35
    // to 602 and 601.65 to 600, about 5.95 px in all, and the rest is dropped. Without the limit a
    // narrow gap could use up the banks within one step.
    moveRound(world, kStep, {1, 0});
    EXPECT_TRUE(round.inFlight);
    EXPECT_EQ(round.banks, 2);
    // The fourth bank left it 0.35 px off the left face, still moving +x:
    // the step's remaining time was not flown.
    EXPECT_NEAR(round.pos.x, 600.35f, 1e-4f);
    EXPECT_GT(round.vel.x, 0.0f);
    const std::vector<float> pitches = pitchesOf(SoundCue::impact);
    ASSERT_EQ(pitches.size(), 4u);
    // BANKER goes from 6 banks to 5 at the first contact and to 2 at the fourth, so the pitches
    // are 0.92 + 0.2 and 0.92 + 0.08.
    EXPECT_NEAR(pitches[0], 1.12f, 1e-5f);
    EXPECT_NEAR(pitches[3], 1.0f, 1e-5f);
}

TEST_F(Impact, RecallOfAHousedRoundDoesNothing) {
    // Chain and body are set to values a recall would change, so a recall that ignored inFlight
    // would show.
    world.chain = 5;
    world.body.pos = {300, 200};
    world.round.origin = {155, 365};
    recallRound(world);
    EXPECT_EQ(world.chain, 5);
    EXPECT_EQ(world.body.pos.x, 300.0f);
    EXPECT_EQ(activeParticles(), 0);
    EXPECT_TRUE(cues.empty());
    EXPECT_EQ(world.shakeTrauma, 0.0f);
}

// ---- Possession ----------------------------------------------------------------

TEST_F(Impact, PossessionScoresFeedsBackAndClearsTheChamber) {
    struct Row {
        const char* name;
        bool elite;
        int armour;
        int weapon;
        int chamber;
        int chain, bestChain, banks;
        bool otherHost;
        float shakeBefore;
        int scoreGain;
        int bestChainAfter;
        float possessPitch;
        float clearPitch;  // 0: no clear
        float hitstop, flash, shake;
        int sparks;
    };
    // The gain is 100 for each link of the new chain and 20 for each bank left, 2500 more for an
    // elite, and 500 + 100 * chamber for a clear. The last row has chain 3, one bank and chamber
    // 6: 300 + 20 + 1100. Its shake of 0.6 + 0.48 is held at 1.
    const Row rows[] = {
        {"only Host of chamber 1", false, 1, FANSHOT, 1, 0, 0, 2, false, 0.0f,
         140 + 600, 1, 0.96f, 0.98f, 0.055f, 0.22f, 0.48f, 30},
        {"one of two Hosts", false, 1, FANSHOT, 1, 0, 0, 2, true, 0.0f,
         140, 1, 0.96f, 0.0f, 0.055f, 0.22f, 0.48f, 30},
        {"elite with 1 armour at chain 3", true, 1, BANKER, 6, 3, 5, 0, true, 0.0f,
         400 + 0 + 2500, 5, 1.02f, 0.0f, 0.13f, 0.55f, 0.9f, 58},
        {"only Host of chamber 6", false, 1, HOOK, 6, 2, 2, 1, false, 0.6f,
         300 + 20 + 1100, 3, 1.08f, 1.13f, 0.055f, 0.22f, 1.0f, 30},
    };
    for (const Row& row : rows) {
        for (Host& host : world.hosts) {
            host.active = false;
        }
        // The number of sparks is checked for each row, so those of the row before have to go.
        for (Particle& p : world.particles) {
            p.active = false;
        }
        cues.clear();
        world.chamber = row.chamber;
        world.chain = row.chain;
        world.bestChain = row.bestChain;
        world.score = 1000;
        world.possessions = 2;
        world.clearTimer = 0.0f;
        world.shakeTrauma = row.shakeBefore;
        Round& round = fly({600, 365}, {0, -790});
        round.banks = row.banks;
        round.origin = {155, 365};
        const int slot = addHost({700, 400}, row.weapon, row.elite);
        world.hosts[slot].armour = row.armour;
        if (row.otherHost) {
            addHost({900, 200}, NEEDLE);
        }

        // Called directly, so the Round need not touch the Host. The elite's single point of
        // armour does not stop it either: possessHost takes the Host it is given.
        possessHost(world, slot);

        EXPECT_FALSE(world.hosts[slot].active) << row.name;
        EXPECT_FALSE(round.inFlight) << row.name;
        EXPECT_EQ(world.body.pos.x, 700.0f) << row.name;
        EXPECT_EQ(world.body.pos.y, 400.0f) << row.name;
        // prevPos jumps along with pos, so the body does not seem to have travelled from its old
        // place.
        EXPECT_EQ(world.body.prevPos.x, 700.0f) << row.name;
        EXPECT_EQ(world.body.weapon, row.weapon) << row.name;
        // The new aim is the direction the Round was flying, (0, -790) made a unit vector.
        EXPECT_EQ(world.body.aim.x, 0.0f) << row.name;
        EXPECT_EQ(world.body.aim.y, -1.0f) << row.name;
        // The origin still names where the Round was launched from; a possession does not move it
        // to the new body.
        EXPECT_EQ(round.origin.x, 155.0f) << row.name;
        EXPECT_EQ(world.chain, row.chain + 1) << row.name;
        // bestChain only ever rises: the elite row reaches chain 4 and keeps its 5, the last row
        // goes from 2 to 3.
        EXPECT_EQ(world.bestChain, row.bestChainAfter) << row.name;
        EXPECT_EQ(world.possessions, 3) << row.name;
        EXPECT_EQ(world.score, 1000 + row.scoreGain) << row.name;
        EXPECT_FLOAT_EQ(world.hitstop, row.hitstop) << row.name;
        EXPECT_FLOAT_EQ(world.flash, row.flash) << row.name;
        EXPECT_FLOAT_EQ(world.shakeTrauma, row.shake) << row.name;
        EXPECT_EQ(activeParticles(), row.sparks) << row.name;
        const bool clears = row.clearPitch > 0.0f;
        EXPECT_FLOAT_EQ(world.clearTimer, clears ? 1.45f : 0.0f) << row.name;
        ASSERT_EQ(cues.size(), clears ? 2u : 1u) << row.name;
        EXPECT_EQ(cues[0].cue, SoundCue::possess) << row.name;
        EXPECT_NEAR(cues[0].pitch, row.possessPitch, 1e-5f) << row.name;
        if (clears) {
            EXPECT_EQ(cues[1].cue, SoundCue::clear) << row.name;
            // The clear's pitch rises with the chamber, 0.95 + 0.03 for each: 0.98 in chamber 1,
            // 1.13 in chamber 6.
            EXPECT_NEAR(cues[1].pitch, row.clearPitch, 1e-5f) << row.name;
        }
    }
}

TEST_F(Impact, SweptHostContactPossessesFromTheContactPoint) {
    addHost({650, 365}, FANSHOT);
    Round& round = fly({600, 365}, {980, 0});
    moveRound(world, 0.05f, {1, 0});
    EXPECT_FALSE(round.inFlight);
    EXPECT_NEAR(round.pos.x, 622.0f, kTol);  // centres 21 + 7 apart
    // The Round stops at the contact point, but the body takes the Host's own centre.
    EXPECT_EQ(distance(world.body.pos, {650, 365}), 0.0f);
    EXPECT_EQ(world.body.weapon, FANSHOT);
}

TEST_F(Impact, HostBeatsWallOnATieAndTheEarlierContactWins) {
    struct Row {
        const char* name;
        Vector2 host;
        Rectangle wall;
        bool possessed;
    };
    // In the first row the Round starts inside the wall and 10 px from the Host's centre, so both
    // contacts are at time 0. In the second the Host is met at x 622 and the wall at 693; in the
    // third the wall is met at 623 and the Host would be at 672.
    const Row rows[] = {
        {"both touched at time 0", {610, 365}, {590, 355, 20, 20}, true},
        {"Host first", {650, 365}, {700, 300, 20, 100}, true},
        {"wall first", {700, 365}, {630, 300, 20, 100}, false},
    };
    for (const Row& row : rows) {
        for (Host& host : world.hosts) {
            host.active = false;
        }
        world.wallCount = 0;
        addWall(row.wall);
        const int slot = addHost(row.host, HOOK);
        world.body.weapon = NEEDLE;
        Round& round = fly({600, 365}, {980, 0});
        moveRound(world, 0.1f, {1, 0});
        EXPECT_EQ(!world.hosts[slot].active, row.possessed) << row.name;
        EXPECT_EQ(world.body.weapon, row.possessed ? HOOK : NEEDLE) << row.name;
        // A possession leaves the banks at 2; meeting the wall first spends one.
        EXPECT_EQ(round.banks, row.possessed ? 2 : 1) << row.name;
    }
}

TEST_F(Impact, LowerSlotWinsWhenTwoHostsAreTouchedAtOnce) {
    struct Row {
        Vector2 slot0;
        Vector2 slot1;
    };
    // Mirror images of each other about the line of flight: equal times.
    const Row rows[] = {{{700, 355}, {700, 375}}, {{700, 375}, {700, 355}}};
    // The second row swaps the two places, so a choice made by side instead of slot would fail in
    // one of them.
    for (const Row& row : rows) {
        for (Host& host : world.hosts) {
            host.active = false;
        }
        addHost(row.slot0, BANKER);
        addHost(row.slot1, HOOK);
        fly({600, 365}, {980, 0});
        moveRound(world, 0.1f, {1, 0});
        EXPECT_EQ(world.body.weapon, BANKER);
        EXPECT_FALSE(world.hosts[0].active);
        // The possession houses the Round and ends the move, so the other Host stays though it was
        // touched at the same moment.
        EXPECT_TRUE(world.hosts[1].active);
    }
}

// ---- Armour ----------------------------------------------------------------------

TEST_F(Impact, EliteBouncesTwiceThenIsPossessed) {
    const int elite = addHost({800, 365}, BANKER, true);
    addHost({300, 200}, NEEDLE);  // keeps the chamber from clearing
    // The Round starts 55 px from the centre and the rim is met at 42 + 7 = 49, so a step of 8.17
    // px reaches it after 6.
    Round& round = fly({745, 365}, {980, 0});
    const float pitches[2] = {1.0f, 0.85f};
    float life = round.life;
    for (int strike = 0; strike < 2; ++strike) {
        cues.clear();
        // Only position and velocity are put back for the second strike; life, banks and armour
        // carry over so that their running totals can be checked.
        round.pos = {745, 365};
        round.vel = {980, 0};
        moveRound(world, kStep, {1, 0});
        EXPECT_EQ(world.hosts[elite].armour, 2 - strike);
        EXPECT_TRUE(world.hosts[elite].active);
        EXPECT_TRUE(round.inFlight);
        // Placed 42 + 7 + 1 from the centre, then flew the rest of the step
        // away from it: 8.1667 px per step, 6 of them used to reach the rim.
        EXPECT_NEAR(round.pos.x, 800.0f - 50.0f - (980.0f * kStep - 6.0f), kTol);
        EXPECT_NEAR(round.vel.x, -980.0f, kTol);
        // moveRound does not count flight time down, so the whole change is the 0.35 s that a
        // bounce gives back.
        EXPECT_FLOAT_EQ(round.life, life + 0.35f);
        life = round.life;
        EXPECT_FLOAT_EQ(round.bankTimer, 0.18f);
        EXPECT_EQ(round.bankNormal.x, -1.0f);
        // A bounce off armour starts the bank assist but spends no bank.
        EXPECT_EQ(round.banks, 2);
        EXPECT_FLOAT_EQ(world.hitstop, 0.09f);
        EXPECT_FLOAT_EQ(world.flash, 0.36f);
        // Particles add up over the strikes, 34 for each.
        EXPECT_EQ(activeParticles(), 34 * (strike + 1));
        ASSERT_EQ(cues.size(), 1u);
        EXPECT_EQ(cues[0].cue, SoundCue::impact);
        EXPECT_NEAR(cues[0].pitch, pitches[strike], 1e-5f);
    }
    EXPECT_FLOAT_EQ(world.shakeTrauma, 1.0f);  // 0.72 twice, clamped

    round.pos = {745, 365};
    round.vel = {980, 0};
    // One point of armour is left now, and a strike at one possesses the Host instead of bouncing.
    moveRound(world, kStep, {1, 0});
    EXPECT_FALSE(world.hosts[elite].active);
    EXPECT_FALSE(round.inFlight);
    EXPECT_EQ(world.body.weapon, BANKER);
    // Chain 1 gives 100, the two unspent banks 20 each and the elite 2500; the second Host holds
    // back the clear bonus.
    EXPECT_EQ(world.score, 100 + 20 * 2 + 2500);
}

TEST_F(Impact, BounceNormalRunsFromTheHostCentreToTheContactPoint) {
    struct Row {
        const char* name;
        Vector2 start;
        Vector2 normal;       // expected
        float distanceAfter;  // from the Host's centre at the end of the step
    };
    // In the first row the path runs 20 px below the centre. Contact at 49 px means 44.73 px to
    // the left, since 49 squared less 20 squared is 2001, so the normal is (-44.73, 20) / 49. In
    // the second there is no direction from centre to centre, and the contact at time 0 leaves the
    // whole step for flying away.
    const Row rows[] = {
        {"off-centre strike", {748, 385}, {-0.91292f, 0.40817f}, 50.0f},
        {"centres coincide: straight back along the heading", {800, 365}, {-1, 0},
         50.0f + 980.0f * kStep},
    };
    for (const Row& row : rows) {
        for (Host& host : world.hosts) {
            host.active = false;
        }
        const int elite = addHost({800, 365}, BANKER, true);
        Round& round = fly(row.start, {980, 0});
        moveRound(world, kStep, {1, 0});
        // Armour drops from 3 to 2, a single strike, even when the Round started deep inside the
        // Host: it is placed clear of the rim before it flies on.
        EXPECT_EQ(world.hosts[elite].armour, 2) << row.name;
        EXPECT_NEAR(round.bankNormal.x, row.normal.x, 1e-4f) << row.name;
        EXPECT_NEAR(round.bankNormal.y, row.normal.y, 1e-4f) << row.name;
        EXPECT_NEAR(std::hypot(round.vel.x, round.vel.y), 980.0f, 1e-2f) << row.name;
        const Vector2 away = {round.pos.x - 800.0f, round.pos.y - 365.0f};
        // A positive product means the Round is moving away from the centre and will not strike
        // again at once.
        EXPECT_GT(away.x * round.vel.x + away.y * round.vel.y, 0.0f) << row.name;
        // A lower bound is enough: the off-centre strike also flies a little further than 50 px
        // with what is left of its step.
        EXPECT_GE(distance(round.pos, {800, 365}), row.distanceAfter - kTol) << row.name;
    }
}

}  // namespace

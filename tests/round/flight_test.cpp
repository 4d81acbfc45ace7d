// Launch, misfire, steering (focus, assist, angle wrap), magnetism and the
// trail of a flying Round.
#include <gtest/gtest.h>

#include <cmath>

#include "round/flight.h"
#include "round/magnetism.h"
#include "round/sweep.h"
#include "round_fixture.h"

namespace {

// Checks what launchRound, updateRound and magnetizeAim leave behind in the fixture's World. A
// test sets up the body, the Round and sometimes Hosts, runs a step or more, then compares
// positions, timers, cues and particle counts with numbers worked out beforehand. updateRound
// takes two times: the first moves the Round and uses up its flight time, the second limits its
// turning, and they differ only in the focus test. fly hands back the World's own Round, so the
// rows of a table share one Round and have to reset what the row before changed.
constexpr float kTol = 1e-4f;

using Flight = RoundFixture;

// Input that steers straight on: the pointer sits on the Round.
InputFrame straightOn(const World& world) {
    // The pointer is where the Round is at the time of the call, so a test of several steps needs
    // a fresh input for each one.
    return {{0, 0}, world.round.pos, false, false};
}

// ---- Launch ----------------------------------------------------------------

TEST_F(Flight, LaunchPutsTheRoundInFrontOfTheBodyWithItsWeapon) {
    world.body.pos = {155, 365};
    launchRound(world, {400, 365});
    const Round& round = world.round;
    EXPECT_TRUE(round.inFlight);
    // The Round starts 27 px from the body's centre along the aim: 155 + 27 = 182.
    EXPECT_NEAR(round.pos.x, 182.0f, kTol);
    EXPECT_NEAR(round.pos.y, 365.0f, kTol);
    // prevPos has to start level with pos, or the first move would seem to begin wherever the
    // Round lay before the launch.
    EXPECT_EQ(round.prevPos.x, round.pos.x);
    EXPECT_NEAR(round.vel.x, 980.0f, kTol);
    EXPECT_NEAR(round.vel.y, 0.0f, kTol);
    EXPECT_FLOAT_EQ(round.life, 1.65f);
    EXPECT_EQ(round.banks, 2);
    EXPECT_EQ(round.weapon, NEEDLE);
    EXPECT_EQ(round.radius, 7.0f);
    EXPECT_EQ(round.origin.x, 155.0f);
    EXPECT_EQ(round.origin.y, 365.0f);
    // The launch point counts as the first trail point; the trail test below relies on this when
    // it expects 48 points after 47 steps.
    EXPECT_EQ(round.trailCount, 1);
    EXPECT_EQ(round.trail[0].x, round.pos.x);
    EXPECT_FLOAT_EQ(world.body.aim.x, 1.0f);
    EXPECT_EQ(activeParticles(), 12);
    EXPECT_FLOAT_EQ(world.shakeTrauma, 0.14f);
    EXPECT_EQ(world.hitstop, 0.0f);
    EXPECT_EQ(world.flash, 0.0f);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].cue, SoundCue::launch);
    EXPECT_NEAR(cues[0].pitch, 0.96f, kTol);
}

TEST_F(Flight, LaunchTakesSpeedFlightTimeBanksAndPitchFromTheBodysWeapon) {
    // The pitch rises by 0.05 with the weapon's index: 0.96 for index 0, 0.96 + 3 * 0.05 = 1.11
    // for index 3.
    const float pitches[kWeaponCount] = {0.96f, 1.01f, 1.06f, 1.11f};
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        // A launch is refused while the Round flies, so the Round of the previous pass has to be
        // housed again first.
        world.round.inFlight = false;
        world.body.weapon = weapon;
        cues.clear();
        // The fixture's body stands at x 155, so this target lies exactly above it and the whole
        // launch speed ends up in -y.
        launchRound(world, {155, 100});  // straight up
        EXPECT_NEAR(world.round.vel.y, -kWeapons[weapon].speed, 1e-3f) << weapon;
        EXPECT_EQ(world.round.life, kWeapons[weapon].flightTime) << weapon;
        EXPECT_EQ(world.round.banks, kWeapons[weapon].banks) << weapon;
        EXPECT_EQ(world.round.weapon, weapon);
        EXPECT_FLOAT_EQ(world.body.aim.y, -1.0f) << weapon;
        ASSERT_EQ(cues.size(), 1u);
        EXPECT_NEAR(cues[0].pitch, pitches[weapon], kTol) << weapon;
    }
}

TEST_F(Flight, LaunchClearsWhatTheLastFlightLeft) {
    // A bank timer left running would give the new flight the assist's sharper turning and lower
    // speed though it has not banked yet.
    world.round.bankTimer = 0.1f;
    world.round.bankNormal = {1, 0};
    world.round.trailCount = 30;
    launchRound(world, {400, 365});
    EXPECT_EQ(world.round.bankTimer, 0.0f);
    EXPECT_EQ(world.round.bankNormal.x, 0.0f);
    EXPECT_EQ(world.round.trailCount, 1);
}

TEST_F(Flight, LaunchWithTheTargetOnTheBodyUsesThePreviousAim) {
    world.body.aim = {0, 1};
    // Target minus body has no length and so no direction; the old aim (0, 1) stands in, which
    // puts the Round at y 365 + 27 = 392.
    launchRound(world, world.body.pos);
    EXPECT_NEAR(world.round.pos.x, 155.0f, kTol);
    EXPECT_NEAR(world.round.pos.y, 392.0f, kTol);
    EXPECT_NEAR(world.round.vel.y, 980.0f, kTol);
    EXPECT_EQ(world.body.aim.y, 1.0f);
}

TEST_F(Flight, LaunchIsRefusedWhileClearingOrInFlightWithoutTouchingTheAim) {
    struct Row {
        const char* name;
        float clearTimer;
        bool inFlight;
    };
    // Each row gives a single reason to refuse, so neither check can hide the lack of the other.
    const Row rows[] = {{"chamber clearing", 0.5f, false}, {"already flying", 0.0f, true}};
    for (const Row& row : rows) {
        world.clearTimer = row.clearTimer;
        // The target lies along +x from the body, so an aim still pointing up proves the refusal
        // comes before the aim is turned.
        world.body.aim = {0, -1};
        world.round = Round{};
        world.round.inFlight = row.inFlight;
        world.round.pos = {600, 300};
        world.round.vel = {0, 500};
        cues.clear();
        launchRound(world, {400, 365});
        EXPECT_EQ(world.body.aim.x, 0.0f) << row.name;
        EXPECT_EQ(world.body.aim.y, -1.0f) << row.name;
        EXPECT_EQ(world.round.inFlight, row.inFlight) << row.name;
        EXPECT_EQ(world.round.pos.x, 600.0f) << row.name;
        EXPECT_EQ(world.round.vel.y, 500.0f) << row.name;
        EXPECT_TRUE(cues.empty()) << row.name;
        EXPECT_EQ(activeParticles(), 0) << row.name;
        EXPECT_EQ(world.shakeTrauma, 0.0f) << row.name;
    }
}

TEST_F(Flight, HousedRoundIsNotUpdated) {
    world.round.pos = {600, 365};
    // Less than one step of flight time is left, so an update that ignored inFlight would misfire
    // here and cost a point of integrity.
    world.round.life = 0.001f;
    updateRound(world, straightOn(world), kStep, kStep);
    EXPECT_EQ(world.round.life, 0.001f);
    EXPECT_EQ(world.integrity, 3);
}

// ---- Misfire -----------------------------------------------------------------

TEST_F(Flight, MisfireWhenFlightTimeReachesExactlyZero) {
    // A chain above zero is needed to see the misfire reset it.
    world.chain = 4;
    Round& round = fly({600, 365}, {980, 0});
    round.origin = {155, 365};
    // Taking one step from a life of exactly one step leaves 0, not a negative number, so this
    // pins down that a misfire comes at zero and not only below it.
    round.life = kStep;
    world.body.pos = {155, 365};
    world.body.prevPos = {150, 360};  // left alone by a misfire
    updateRound(world, straightOn(world), kStep, kStep);
    EXPECT_FALSE(round.inFlight);
    EXPECT_EQ(round.pos.x, 600.0f);  // no move in the misfire step
    EXPECT_EQ(round.trailCount, 1);
    EXPECT_EQ(world.body.pos.x, 155.0f);
    // A recall sets prevPos along with pos, so the old 150 shows that a misfire does not send the
    // body back to the origin.
    EXPECT_EQ(world.body.prevPos.x, 150.0f);
    EXPECT_EQ(world.integrity, 2);
    EXPECT_EQ(world.chain, 0);
    EXPECT_FLOAT_EQ(world.hurtTimer, 0.9f);
    EXPECT_FLOAT_EQ(world.hitstop, 0.075f);
    EXPECT_FLOAT_EQ(world.flash, 0.28f);
    EXPECT_FLOAT_EQ(world.shakeTrauma, 0.62f);
    EXPECT_EQ(activeParticles(), 25);
    EXPECT_EQ(world.mode, GameMode::Playing);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].cue, SoundCue::hurt);
    EXPECT_FLOAT_EQ(cues[0].pitch, 1.0f);
}

TEST_F(Flight, MisfireCostsIntegrityEvenDuringHurtTimeAndTheLastPointLoses) {
    world.integrity = 1;
    // Hurt time is still running, yet the misfire must take the last point and lose the run in the
    // same step.
    world.hurtTimer = 0.5f;
    Round& round = fly({600, 365}, {980, 0});
    round.life = 0.001f;
    updateRound(world, straightOn(world), kStep, kStep);
    EXPECT_EQ(world.integrity, 0);
    EXPECT_EQ(world.mode, GameMode::Lost);
}

TEST_F(Flight, FlightTimeLeftAfterTheStepFliesOn) {
    Round& round = fly({600, 365}, {980, 0});
    // The other side of the zero limit: one step's time remains after this update, so the Round
    // moves its full 980 / 120 = 8.17 px.
    round.life = 2.0f * kStep;
    updateRound(world, straightOn(world), kStep, kStep);
    EXPECT_TRUE(round.inFlight);
    EXPECT_EQ(world.integrity, 3);
    EXPECT_NEAR(round.pos.x, 600.0f + 980.0f * kStep, 1e-3f);
    EXPECT_EQ(round.prevPos.x, 600.0f);
}

// ---- Steering ----------------------------------------------------------------

TEST_F(Flight, FocusKeepsFullRealTimeSteering) {
    Round& round = fly({600, 365}, {980, 0});
    round.life = 1.0f;
    const InputFrame input = {{0, 0}, {600, 100}, false, true};
    // Only travel time is slowed. The turn limit stays 2.5 / 120 = 0.0208 rad; scaled by 0.38 it
    // would be about 0.0079 and miss the -0.018 bound below.
    updateRound(world, input, 0.38f * kStep, kStep);
    const Vector2 heading = normalize(round.vel);
    EXPECT_NEAR(heading.y, -std::sin(2.5f / 120.0f), 1e-5f);  // about -0.0208
    EXPECT_LE(heading.y, -0.018f);
    // The slowdown comes from the shorter time alone; the stored velocity keeps the weapon's full
    // speed.
    EXPECT_NEAR(std::hypot(round.vel.x, round.vel.y), 980.0f, 1e-2f);
    // Travel is slowed: 0.38 of a step's 8.17 px.
    EXPECT_NEAR(round.pos.x - 600.0f, 980.0f * 0.38f * kStep * heading.x, 1e-3f);
    EXPECT_NEAR(round.life, 1.0f - 0.38f * kStep, 1e-6f);
}

TEST_F(Flight, TurnLimitPerWeaponAndNoOvershoot) {
    struct Row {
        const char* name;
        int weapon;
        Vector2 mouse;
        float headingY;  // after one step from heading (1, 0) at (600, 365)
    };
    // The marker is copied and never computed, so comparing it with == is exact, and the one real
    // value in the table, about -0.0025, cannot be mistaken for it.
    const float bigTurn = -1.0f;  // marker: the full turn limit upwards
    const Row rows[] = {
        {"NEEDLE", NEEDLE, {600, 100}, bigTurn},
        {"FANSHOT", FANSHOT, {600, 100}, bigTurn},
        {"BANKER", BANKER, {600, 100}, bigTurn},
        {"HOOK", HOOK, {600, 100}, bigTurn},
        {"within the limit: straight at the pointer", NEEDLE, {1000, 364},
         -std::sin(std::atan2(1.0f, 400.0f))},
    };
    // The last row asks for a turn of about 1/400 = 0.0025 rad, well under NEEDLE's limit of
    // 0.0208. The heading must stop at the pointer's direction and not swing on by the whole
    // limit.
    for (const Row& row : rows) {
        Round& round = fly({600, 365}, {kWeapons[row.weapon].speed, 0}, row.weapon);
        updateRound(world, {{0, 0}, row.mouse, false, false}, kStep, kStep);
        const float expected = row.headingY == bigTurn
                                   ? -std::sin(kWeapons[row.weapon].turnRate * kStep)
                                   : row.headingY;
        const Vector2 heading = normalize(round.vel);
        EXPECT_NEAR(heading.y, expected, 2e-4f) << row.name;
    }
}

TEST_F(Flight, SteeringWrapsTheAngleTheShortWayRound) {
    // Flying -x (angle pi); the pointer lies just above the line of flight, at
    // an angle of about -pi + 0.01. Unwrapped, the difference would be almost
    // -2 pi and the Round would turn the long way, downwards.
    Round& round = fly({600, 365}, {-980, 0});
    // The pointer is 1000 px to the left and 10 px up, about 0.01 rad off the heading. That is
    // within one step's limit, so a turn the short way lands right on it.
    updateRound(world, {{0, 0}, {-400, 355}, false, false}, kStep, kStep);
    const Vector2 heading = normalize(round.vel);
    EXPECT_LT(heading.y, 0.0f);
    EXPECT_NEAR(heading.y, -std::sin(std::atan2(10.0f, 1000.0f)), 2e-4f);
}

TEST_F(Flight, ZeroVelocitySteersFromHeadingPlusX) {
    // A zero velocity has no heading, and dividing by its length would give NaN. With the pointer
    // on the Round as well, nothing else offers a direction, so +x is used at the weapon's full
    // speed.
    Round& round = fly({600, 365}, {0, 0});
    updateRound(world, straightOn(world), kStep, kStep);
    EXPECT_NEAR(round.vel.x, 980.0f, 1e-3f);
    EXPECT_NEAR(round.vel.y, 0.0f, 1e-3f);
    EXPECT_FALSE(std::isnan(round.pos.x));
}

TEST_F(Flight, AssistBoostsTurningAndSlowsTheRoundAsTheBankTimerRunsDown) {
    // k is the bank timer over its full 0.18 s. At 0.09 s k is 0.5, so turning is multiplied by 1
    // + 0.75 = 1.75 and speed by 1 - 0.175 = 0.825.
    struct Row {
        float bankTimer;
        float turnFactor;   // 1 + 1.5k
        float speedFactor;  // 1 - 0.35k
        float timerAfter;
    };
    const float kSmall = 0.005f / 0.18f;  // k of a timer shorter than the step
    const Row rows[] = {
        {0.18f, 2.5f, 0.65f, 0.18f - kStep},
        {0.09f, 1.75f, 0.825f, 0.09f - kStep},
        {0.005f, 1.0f + 1.5f * kSmall, 1.0f - 0.35f * kSmall, 0.0f},  // k read before the countdown
        {0.0f, 1.0f, 1.0f, 0.0f},
    };
    for (const Row& row : rows) {
        Round& round = fly({600, 365}, {980, 0});
        round.bankTimer = row.bankTimer;
        // The Round already flies along this normal, so the guard against turning back into the
        // surface has nothing to lift and the two factors show on their own.
        round.bankNormal = {1, 0};
        updateRound(world, {{0, 0}, {600, 100}, false, false}, kStep, kStep);
        const Vector2 heading = normalize(round.vel);
        EXPECT_NEAR(heading.y, -std::sin(2.5f * kStep * row.turnFactor), 1e-5f) << row.bankTimer;
        EXPECT_NEAR(std::hypot(round.vel.x, round.vel.y), 980.0f * row.speedFactor, 1e-2f)
            << row.bankTimer;
        EXPECT_NEAR(round.bankTimer, row.timerAfter, 1e-6f) << row.bankTimer;
    }
}

TEST_F(Flight, AssistKeepsAFreshlyBankedRoundOffTheSurface) {
    // Just banked off a wall with normal (1, 0), running almost along it; the
    // pointer points straight back into the wall.
    Round& round = fly({600, 365}, {0.01f * 637.0f, 637.0f});
    // With the timer full the speed factor is 0.65, and 980 * 0.65 = 637 is the speed the Round
    // was given above.
    round.bankTimer = 0.18f;
    round.bankNormal = {1, 0};
    updateRound(world, {{0, 0}, {100, 365}, false, false}, kStep, kStep);
    const Vector2 heading = normalize(round.vel);
    // The guard has to act after the turn limit. The assisted limit is 2.5 * 2.5 / 120 = 0.052
    // rad, so turning alone could lift the component from 0.01 to no more than about 0.062.
    EXPECT_GT(heading.x, 0.0f);
    // The guard lifts the component along the normal to about 0.14.
    EXPECT_NEAR(heading.x, 0.14f, 0.005f);

    // Without the assist the same pointer turns the Round into the wall.
    Round& free = fly({600, 365}, {0.01f * 637.0f, 637.0f});
    // Without a bank timer the limit is 0.0208 rad, enough to take the heading's x from 0.01 to
    // about -0.011.
    updateRound(world, {{0, 0}, {100, 365}, false, false}, kStep, kStep);
    EXPECT_LT(free.vel.x, 0.0f);
}

// ---- Magnetism ---------------------------------------------------------------

TEST_F(Flight, MagnetismPullsOnlyTowardsHostsInTheConeAndCorridor) {
    struct Row {
        const char* name;
        Vector2 host;
        float y;  // of the result, for heading and desired (1, 0) at (600, 365)
    };
    // The first row is pulled; each of the others breaks one condition. The last is as far to the
    // side as the first, 35 px, but only 50 ahead, so its angle is about 35 degrees against 19.
    const Row rows[] = {
        {"100 ahead, 35 to the side", {700, 400}, 0.0169f},
        {"20 px away", {620, 365}, 0.0f},
        {"240 px away", {840, 365}, 0.0f},
        {"60 px off the line of flight", {750, 425}, 0.0f},
        {"behind", {500, 365}, 0.0f},
        {"outside the cone", {650, 400}, 0.0f},
    };
    for (const Row& row : rows) {
        for (Host& host : world.hosts) {
            host.active = false;
        }
        addHost(row.host, FANSHOT);
        // Heading and desired direction are both (1, 0), so whatever y comes back is the pull
        // alone.
        const Vector2 d = magnetizeAim(world, {600, 365}, {1, 0}, {1, 0});
        EXPECT_NEAR(d.y, row.y, 2e-4f) << row.name;
        EXPECT_NEAR(std::hypot(d.x, d.y), 1.0f, 1e-5f) << row.name;
    }
}

TEST_F(Flight, MagnetismHeaviestHostWinsAndTheLowerSlotOnEqualWeights) {
    struct Row {
        Vector2 first;
        Vector2 second;
        bool pullsDown;  // towards +y
    };
    // The first two rows hold the same mirrored pair in swapped slots, so the result has to follow
    // the slot and not the side.
    const Row rows[] = {
        {{700, 400}, {700, 330}, true},   // equal weights: slot 0
        {{700, 330}, {700, 400}, false},  // equal weights: slot 0
        {{700, 400}, {700, 355}, false},  // the Host nearer the line is heavier
    };
    for (const Row& row : rows) {
        for (Host& host : world.hosts) {
            host.active = false;
        }
        addHost(row.first, FANSHOT);
        addHost(row.second, HOOK);
        const Vector2 d = magnetizeAim(world, {600, 365}, {1, 0}, {1, 0});
        EXPECT_EQ(d.y > 0.0f, row.pullsDown);
        // A result with no pull at all would satisfy the check above in the rows that expect
        // false, so zero is ruled out separately.
        EXPECT_NE(d.y, 0.0f);
    }
}

TEST_F(Flight, MagnetismIgnoresInactiveSlotsAndKeepsDesiredWithoutCandidates) {
    const int slot = addHost({700, 400}, FANSHOT);
    // An active Host at this place does pull, as the first row of the cone test shows, so only the
    // cleared flag keeps it out here.
    world.hosts[slot].active = false;
    // Desired differs from the heading (1, 0), which shows that without a candidate the desired
    // direction comes back and not the heading.
    const Vector2 desired = normalize({1, -1});
    const Vector2 d = magnetizeAim(world, {600, 365}, {1, 0}, desired);
    EXPECT_FLOAT_EQ(d.x, desired.x);
    EXPECT_FLOAT_EQ(d.y, desired.y);
}

// ---- Trail -------------------------------------------------------------------

TEST_F(Flight, TrailFillsAfter47StepsThenDropsItsOldestPoint) {
    world.body.pos = {155, 365};
    launchRound(world, {1200, 365});
    const Vector2 launchPoint = world.round.pos;
    const InputFrame input = {{0, 0}, {1200, 365}, false, false};
    // One launch point and 47 steps make 48 points. The flight takes 47 / 120 = 0.39 s of NEEDLE's
    // 1.65 s, so no misfire cuts it short.
    for (int step = 0; step < 47; ++step) {
        updateRound(world, input, kStep, kStep);
    }
    const Round& round = world.round;
    ASSERT_TRUE(round.inFlight);
    EXPECT_EQ(round.trailCount, 48);
    EXPECT_EQ(round.trail[0].x, launchPoint.x);
    EXPECT_EQ(round.trail[47].x, round.pos.x);
    // A copy, because round refers to the live World and the next step shifts the points down by
    // one.
    const Vector2 second = round.trail[1];

    updateRound(world, input, kStep, kStep);
    EXPECT_EQ(round.trailCount, 48);
    EXPECT_EQ(round.trail[0].x, second.x);
    EXPECT_EQ(round.trail[47].x, round.pos.x);
    EXPECT_LT(round.trail[46].x, round.trail[47].x);
}

}  // namespace

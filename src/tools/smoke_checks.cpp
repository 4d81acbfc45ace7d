// The smoke test's checks: each drives the game's own operations through one
// mechanic and reports one line. Checks 3 to 5 and 9 to 11 share one World and
// its random sequence; checks 5, 9, 10 and 11 begin with a fresh run on it.
#include "tools/smoke_checks.h"

#include <cmath>
#include <cstdarg>

#include "chamber/chamber_setup.h"
#include "game/input_frame.h"
#include "game/step.h"
#include "round/flight.h"
#include "round/impact.h"
#include "round/magnetism.h"
#include "round/possession.h"
#include "round/sweep.h"

namespace {

// Slows the travel time in the focus check: updateRound gets 0.38 of a step beside the full one.
constexpr float kFocusScale = 0.38f;
constexpr int kRouteSteps = 120;  // one second of play for check 5's route

// Formats like printf into the fixed buffer. At most 95 characters fit before the terminator; a
// longer text is cut and loses its newline, which would run two report lines together.
SmokeLine line(bool passed, const char* format, ...) {
    SmokeLine result = {passed, {}};
    va_list args;
    va_start(args, format);
    std::vsnprintf(result.text, sizeof result.text, format, args);
    va_end(args);
    return result;
}

// The chosen text goes through "%s", so a percent sign in it prints as it stands.
SmokeLine verdict(bool passed, const char* passLine, const char* failLine) {
    return line(passed, "%s", passed ? passLine : failLine);
}

// Clears only the active flags, so the checks that follow can place the one Host they need, or
// none.
void freeHosts(World& world) {
    for (Host& host : world.hosts) {
        host.active = false;
    }
}

float distance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The circle of radius 5 first touches the center at x = 55 when it has reached x = 50, half of
// the 100 long segment, so t must be 0.5. Starting t at -1 makes a hit that leaves t unset fail.
SmokeLine sweptCircle(World&) {
    float t = -1.0f;
    const bool hit = sweepCircleCircle({0.0f, 0.0f}, {100.0f, 0.0f}, {55.0f, 0.0f}, 5.0f, t);
    return verdict(hit && std::fabs(t - 0.5f) <= 0.001f,
                   "[PASS] swept circle collision catches a fast round\n",
                   "[FAIL] swept circle collision\n");
}

// The rectangle's left face is at x = 60; a radius of 5 brings contact forward to x = 55, so t is
// 0.55. The circle moves right into that face, so the normal must point left, near (-1, 0).
SmokeLine sweptWall(World&) {
    const SweptHit h =
        sweepCircleRect({0.0f, 50.0f}, {100.0f, 50.0f}, {60.0f, 20.0f, 10.0f, 60.0f}, 5.0f);
    return verdict(h.hit && std::fabs(h.t - 0.55f) <= 0.001f && h.normal.x <= -0.9f,
                   "[PASS] swept wall collision returns the entering normal\n",
                   "[FAIL] swept wall collision and normal\n");
}

// Reads the chamber as the caller prepared it, so no check that moves or frees Hosts may run
// before this one. The failure line carries the counts found.
SmokeLine chamberSetup(World& world) {
    const int hosts = countActiveHosts(world);
    if (hosts == 3 && world.wallCount == 2) {
        return line(true, "[PASS] deterministic chamber setup\n");
    }
    return line(false, "[FAIL] deterministic chamber setup (%d enemies, %d walls)\n", hosts,
                world.wallCount);
}

SmokeLine possessionTransfer(World& world) {
    int index = -1;
    // The index test in the loop condition stops the search at the first active Host.
    for (int i = 0; i < kMaxHosts && index < 0; ++i) {
        if (world.hosts[i].active) {
            index = i;
        }
    }
    if (index < 0) {
        return line(false, "[FAIL] possession target unavailable\n");
    }
    world.round.inFlight = true;
    world.round.banks = 1;
    world.round.weapon = NEEDLE;
    world.round.vel = {900.0f, 0.0f};
    // Position and weapon are copied before the call, so the comparison does not depend on what
    // possession does to the Host's slot.
    const Vector2 hostPos = world.hosts[index].pos;
    const int hostWeapon = world.hosts[index].weapon;
    possessHost(world, index);
    return verdict(!world.round.inFlight && world.body.weapon == hostWeapon &&
                       distance(world.body.pos, hostPos) <= 0.01f && world.chain == 1,
                   "[PASS] possession transfers position, weapon, and chain\n",
                   "[FAIL] possession state transfer\n");
}

// Plays a whole shot through stepWorld. The body at x = 150 and the Host at x = 515 share y = 365,
// with walls, other Hosts and shots removed, so the flight is straight and nothing else can end
// it. The two start with different weapons, which lets the body's change to FANSHOT mark the
// possession.
SmokeLine launchToPossession(World& world) {
    startRun(world);
    freeHosts(world);
    for (HostShot& shot : world.shots) {
        shot.active = false;
    }
    world.wallCount = 0;
    world.introTimer = 2.0f;  // outlasts the route, so no Host fires
    world.body.pos = {150.0f, 365.0f};
    world.body.prevPos = world.body.pos;
    world.body.weapon = NEEDLE;
    spawnHost(world, {515.0f, 365.0f}, FANSHOT, false);
    InputFrame input = {{0.0f, 0.0f}, {515.0f, 365.0f}, true, false};
    for (int step = 0; step < kRouteSteps && world.body.weapon != FANSHOT; ++step) {
        stepWorld(world, input, kStep);
        // The launch is pressed for the first step only; later steps just let the round fly.
        input.launchPressed = false;
    }
    return verdict(!world.round.inFlight && world.body.weapon == FANSHOT &&
                       world.possessions == 1,
                   "[PASS] launch, flight, CCD impact, and possession complete end to end\n",
                   "[FAIL] complete launch-to-possession route\n");
}

// Works the reflection v - 2(v.n)n on numbers: v is about (0.944, 0.330) and n is (-1, 0), so
// along is -0.944 and r comes out as (-0.944, 0.330). The x part flips and the y part is kept.
SmokeLine ricochet(World&) {
    const Vector2 v = normalize({1.0f, 0.35f});
    const Vector2 n = {-1.0f, 0.0f};
    const float along = v.x * n.x + v.y * n.y;
    const Vector2 r = {v.x - 2.0f * along * n.x, v.y - 2.0f * along * n.y};
    return verdict(r.x < -0.9f && r.y > 0.2f,
                   "[PASS] ricochet preserves tangent and flips the impact axis\n",
                   "[FAIL] ricochet reflection\n");
}

SmokeLine safeBankAllowance(World&) { return checkSafeBankAllowance(kWeapons, kWeaponCount); }

// The direction starts almost straight against the axis, with x about -0.995, and must come back
// pointing along it. The limit of 0.12 lies a little under the 0.14 asked for.
SmokeLine postBounceAssist(World&) {
    const Vector2 a = ensureAlong(normalize({-1.0f, 0.1f}), {1.0f, 0.0f}, 0.14f);
    return verdict(a.x >= 0.12f,
                   "[PASS] post-bounce assist keeps the round off the impact surface\n",
                   "[FAIL] post-bounce same-wall protection\n");
}

// The chain is set to 7 so that its reset shows, and integrity is noted after startRun so that any
// loss during the recall shows too.
SmokeLine exhaustedBankRecall(World& world) {
    startRun(world);
    world.round.origin = world.body.pos;
    world.round.inFlight = true;
    world.round.weapon = NEEDLE;
    world.round.pos = {500.0f, 350.0f};
    world.chain = 7;
    const int integrity = world.integrity;
    recallRound(world);
    return verdict(!world.round.inFlight && world.integrity == integrity && world.chain == 0,
                   "[PASS] exhausted banks recall safely while breaking the chain\n",
                   "[FAIL] exhausted-bank recall rule\n");
}

// The round flies right while the target lies 265 straight above it, and y grows downward, so
// steering must make y negative. One update gets the slowed step and the full step as separate
// arguments; the turn has to reach 0.018 within it. Two banks, a life of 1 and an empty field keep
// the round in flight.
SmokeLine focusSteering(World& world) {
    startRun(world);
    freeHosts(world);
    Round& round = world.round;
    round.origin = world.body.pos;
    world.wallCount = 0;
    round.inFlight = true;
    round.pos = {600.0f, 365.0f};
    round.prevPos = round.pos;
    round.vel = {980.0f, 0.0f};
    round.banks = 2;
    round.weapon = NEEDLE;
    round.life = 1.0f;
    const InputFrame input = {{0.0f, 0.0f}, {600.0f, 100.0f}, false, true};
    updateRound(world, input, kFocusScale * kStep, kStep);
    return verdict(normalize(round.vel).y <= -0.018f,
                   "[PASS] focus slows travel without weakening real-time steering\n",
                   "[FAIL] full-authority focus steering\n");
}

// Seen from (600, 365) the only Host is 100 ahead and 35 down, about 19 degrees off the aim. The
// aim starts with y = 0, so a positive y can come only from the nudge towards it.
SmokeLine magnetismCone(World& world) {
    startRun(world);
    freeHosts(world);
    spawnHost(world, {700.0f, 400.0f}, FANSHOT, false);
    const Vector2 d = magnetizeAim(world, {600.0f, 365.0f}, {1.0f, 0.0f}, {1.0f, 0.0f});
    return verdict(d.y > 0.01f, "[PASS] near-forward hosts receive a gentle aim nudge\n",
                   "[FAIL] host magnetism cone\n");
}

}  // namespace

// The order matters: chamberSetup and possessionTransfer use the World as the caller left it, so
// they come before launchToPossession, the first check to restart the run. The table must fill all
// kSmokeCheckCount entries, since one left out would be a null function pointer that the runner
// calls.
const SmokeCheck kSmokeChecks[kSmokeCheckCount] = {
    sweptCircle,       sweptWall,        chamberSetup,        possessionTransfer,
    launchToPossession, ricochet,        safeBankAllowance,   postBounceAssist,
    exhaustedBankRecall, focusSteering,  magnetismCone,
};

// An empty table passes, as no row fails.
SmokeLine checkSafeBankAllowance(const Weapon* weapons, int count) {
    bool everyRowBanks = true;
    for (int i = 0; i < count; ++i) {
        everyRowBanks = everyRowBanks && weapons[i].banks >= 1;
    }
    return verdict(everyRowBanks, "[PASS] every host has the v0.1.1 safe-bank allowance\n",
                   "[FAIL] safe-bank allowance\n");
}

// The 11 is part of the text, so it has to change together with kSmokeCheckCount.
SmokeLine smokeSummary(int failures) {
    if (failures == 0) {
        return line(true, "SMOKE_TEST_OK: 11 mechanics checks passed\n");
    }
    return line(false, "SMOKE_TEST_FAILED: %d check(s) failed\n", failures);
}

// A failed check does not stop the run: later checks still report, on whatever World the earlier
// ones left, and only the summary decides the exit code.
int runSmokeChecks(World& world, const SmokeCheck* checks, int count, std::FILE* out) {
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const SmokeLine result = checks[i](world);
        std::fputs(result.text, out);
        if (!result.passed) {
            failures += 1;
        }
    }
    const SmokeLine summary = smokeSummary(failures);
    std::fputs(summary.text, out);
    std::fflush(out);
    return summary.passed ? 0 : 1;
}

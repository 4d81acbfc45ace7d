// The Round's launch and its per-step flight: time-out, steering, speed and
// the trail. Where the path leads (banks, bounces, possession, recall) is
// impact.cpp's moveRound.
//
// Two clocks drive a flight: the step's scaled time (slowed while focus is
// held) sets the distance flown and the flight time used, while the unscaled
// time sets how far the Round may turn and how long the post-bank assist
// lasts. Under focus the Round therefore turns as fast in real seconds as
// without it, and much more sharply per pixel of path.
#include "round/flight.h"

#include <cmath>
#include <cstring>

#include "audio/cues.h"
#include "game/integrity.h"
#include "game/vector_math.h"
#include "round/exact_math.h"
#include "round/impact.h"
#include "round/magnetism.h"
#include "round/round_event.h"
#include "round/sweep.h"

namespace {

constexpr float kLaunchOffset = 27.0f;  // px from the body to the Round's first position
constexpr float kRoundRadius = 7.0f;    // px
constexpr float kLaunchPitch = 0.96f;   // launch cue pitch for NEEDLE
constexpr float kLaunchPitchPerWeapon = 0.05f;

constexpr float kAssistTurnBoost = 1.5f;  // turn limit x (1 + 1.5k)
constexpr float kAssistSlowdown = 0.35f;  // speed x (1 - 0.35k)
constexpr float kSurfaceGuard = 0.14f;  // least heading component along bankNormal
constexpr Vector2 kFallbackHeading = {1.0f, 0.0f};

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

constexpr float kMisfirePitch = 1.0f;
constexpr float kMisfireHurtTime = 0.9f;  // s of damage immunity after a misfire
constexpr Color kMisfireColor = {255, 74, 93, 255};

constexpr RoundEvent kLaunchEvent = {12, 210.0f, 5.0f, 0.14f, false, 0.0f, 0.0f};
constexpr RoundEvent kMisfireEvent = {25, 300.0f, 7.0f, 0.62f, true, 0.28f, 0.075f};

// The flight time ran out: the shot is wasted, costs a point of integrity and
// the player is put back in the body it was fired from.
void misfire(World& world) {
    Round& round = world.round;
    raiseRoundEvent(world, kMisfireEvent, round.pos, kMisfireColor);
    world.body.pos = round.origin;
    round.inFlight = false;
    loseIntegrity(world, kMisfireHurtTime);
    playCue(world, SoundCue::hurt, kMisfirePitch);
}

// Turns the Round towards the mouse by at most the weapon's turn limit and
// sets its speed; returns the new heading.
Vector2 steer(World& world, const InputFrame& input, float realDt) {
    Round& round = world.round;
    const Weapon& weapon = kWeapons[round.weapon];
    const Vector2 h = normalizeOr(round.vel, kFallbackHeading);
    Vector2 d = normalizeOr({input.mouse.x - round.pos.x, input.mouse.y - round.pos.y}, h);
    d = magnetizeAim(world, round.pos, h, d);

    // The assist strength is read before this step counts the timer down.
    const float k = clampf(round.bankTimer / kAssistWindow, 0.0f, 1.0f);
    const float limit = weapon.turnRate * realDt * (1.0f + kAssistTurnBoost * k);
    const float theta = exactAtan2(h.y, h.x);
    float delta = exactAtan2(d.y, d.x) - theta;
    delta = delta - kTwoPi * std::floor((delta + kPi) / kTwoPi);
    const float turned = theta + clampf(delta, -limit, limit);
    const SineCosine turn = exactSinCos(turned);
    Vector2 heading = {turn.cos, turn.sin};

    if (round.bankTimer > 0.0f) {
        // A freshly banked Round cannot be steered back into the surface it left.
        heading = ensureAlong(heading, round.bankNormal, kSurfaceGuard);
        round.bankTimer = std::fmax(0.0f, round.bankTimer - realDt);
    }
    const float speed = weapon.speed * (1.0f - kAssistSlowdown * k);
    round.vel = {speed * heading.x, speed * heading.y};
    return heading;
}

// One point per step, oldest first; a full trail drops its oldest point.
void appendTrail(Round& round) {
    if (round.trailCount < kTrailLength) {
        round.trail[round.trailCount] = round.pos;
        round.trailCount += 1;
        return;
    }
    std::memmove(&round.trail[0], &round.trail[1], sizeof(Vector2) * (kTrailLength - 1));
    round.trail[kTrailLength - 1] = round.pos;
}

}  // namespace

void launchRound(World& world, Vector2 target) {
    Round& round = world.round;
    if (round.inFlight || world.clearTimer > 0.0f) {
        return;
    }
    Body& body = world.body;
    // A target on the body launches along the previous aim.
    const Vector2 aim = normalizeOr({target.x - body.pos.x, target.y - body.pos.y}, body.aim);
    body.aim = aim;

    round = Round{};
    round.inFlight = true;
    round.pos = {body.pos.x + kLaunchOffset * aim.x, body.pos.y + kLaunchOffset * aim.y};
    round.prevPos = round.pos;
    round.origin = body.pos;
    round.radius = kRoundRadius;
    const Weapon& weapon = kWeapons[body.weapon];
    round.vel = {weapon.speed * aim.x, weapon.speed * aim.y};
    round.life = weapon.flightTime;
    round.banks = weapon.banks;
    round.weapon = body.weapon;
    round.trail[0] = round.pos;
    round.trailCount = 1;

    raiseRoundEvent(world, kLaunchEvent, round.pos, weapon.color);
    playCue(world, SoundCue::launch,
            kLaunchPitch + kLaunchPitchPerWeapon * static_cast<float>(body.weapon));
}

void updateRound(World& world, const InputFrame& input, float dt, float realDt) {
    Round& round = world.round;
    if (!round.inFlight) {
        return;
    }
    round.prevPos = round.pos;
    round.life -= dt;
    if (round.life <= 0.0f) {
        misfire(world);
        return;
    }
    const Vector2 heading = steer(world, input, realDt);
    moveRound(world, dt, heading);
    if (round.inFlight) {
        appendTrail(round);
    }
}

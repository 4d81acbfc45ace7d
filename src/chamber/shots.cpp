// Host volleys and the hostile shots in flight. A shot is swept against the
// target each step, so no shot slips through it between two steps; a shot
// whose step ends in a wall or past the arena edge is gone before that test.
#include "chamber/shots.h"

#include <cmath>

#include "audio/cues.h"
#include "game/integrity.h"
#include "game/step.h"
#include "render/particles.h"
#include "round/exact_math.h"
#include "round/sweep.h"

namespace {

struct Volley {
    int shots;
    float spread;      // rad between neighbouring shots
    float speed;       // px/s
    float shotRadius;  // px
    int sparks;        // burst at the firing Host
};

// Ordinary Hosts by weapon, then the elite whatever it carries.
constexpr Volley kVolleys[kWeaponCount] = {
    {1, 0.0f, 320.0f, 4.5f, 5},   // NEEDLE
    {3, 0.24f, 320.0f, 4.5f, 5},  // FANSHOT
    {1, 0.0f, 390.0f, 4.5f, 5},   // BANKER
    {1, 0.0f, 320.0f, 4.5f, 5},   // HOOK
};
constexpr Volley kEliteVolley = {7, 0.18f, 355.0f, 6.0f, 10};

constexpr Color kHostileColor = {255, 74, 93, 255};
constexpr float kShotLife = 4.0f;        // s
constexpr float kMuzzleOffset = 8.0f;    // px beyond the Host's rim
constexpr Vector2 kDefaultAim = {-1.0f, 0.0f};
constexpr float kVolleySparkSpeed = 100.0f;  // px/s
constexpr float kVolleySparkSize = 4.0f;     // px

// What a shot is tested against: the flying Round, else the body.
constexpr float kRoundTargetMargin = 3.0f;  // px added to the Round's radius
constexpr float kBodyTargetRadius = 17.0f;  // px

struct Hurt {
    float immunity;   // s of hurtTimer
    float hitstop;    // s
    float flash;
    float shake;
    int sparks;
    float sparkSpeed;  // px/s
    float sparkSize;   // px
    float cuePitch;
};
constexpr Hurt kHurt = {1.0f, 0.07f, 0.3f, 0.58f, 24, 280.0f, 6.0f, 0.94f};

void hurtPlayer(World& world, Vector2 impact) {
    world.hitstop = kHurt.hitstop;
    world.flash = kHurt.flash;
    addShake(world, kHurt.shake);
    spawnParticles(world, impact, kHostileColor, kHurt.sparks, kHurt.sparkSpeed, kHurt.sparkSize);
    loseIntegrity(world, kHurt.immunity);
    playCue(world, SoundCue::hurt, kHurt.cuePitch);
}

}  // namespace

// A shot that finds the pool full is dropped; the rest of the volley and its
// sparks still go out.
void fireVolley(World& world, Host& host, Vector2 target) {
    const Vector2 toTarget = {target.x - host.pos.x, target.y - host.pos.y};
    const Vector2 aim = normalizeOr(toTarget, kDefaultAim);
    const float base = exactAtan2(aim.y, aim.x);
    const Volley& volley = host.elite ? kEliteVolley : kVolleys[host.weapon];
    const float muzzle = host.radius + kMuzzleOffset;
    const float middle = static_cast<float>(volley.shots - 1) / 2.0f;

    for (int j = 0; j < volley.shots; ++j) {
        const float angle = base + (static_cast<float>(j) - middle) * volley.spread;
        const SineCosine turn = exactSinCos(angle);
        const Vector2 dir = {turn.cos, turn.sin};
        HostShot* shot = firstFree(world.shots);
        if (shot == nullptr) {
            continue;
        }
        const Vector2 start = {host.pos.x + dir.x * muzzle, host.pos.y + dir.y * muzzle};
        shot->active = true;
        shot->pos = start;
        shot->prevPos = start;
        shot->vel = {dir.x * volley.speed, dir.y * volley.speed};
        shot->radius = volley.shotRadius;
        shot->life = kShotLife;
        shot->color = kHostileColor;
    }
    spawnParticles(world, host.pos, kHostileColor, volley.sparks, kVolleySparkSpeed,
                   kVolleySparkSize);
}

// The target is fixed for the whole step: once a hit ends the Round's flight,
// the later shots of the step are still tested where the Round was. A hit in
// the grace period does no damage, yet still knocks the Round out of flight.
void updateShots(World& world, float dt) {
    const bool roundTarget = world.round.inFlight;
    const Vector2 target = roundTarget ? world.round.pos : world.body.pos;
    const float targetRadius =
        roundTarget ? world.round.radius + kRoundTargetMargin : kBodyTargetRadius;

    for (HostShot& shot : world.shots) {
        if (!shot.active) {
            continue;
        }
        shot.prevPos = shot.pos;
        shot.pos.x += shot.vel.x * dt;
        shot.pos.y += shot.vel.y * dt;
        shot.life -= dt;
        if (shot.life <= 0.0f || isBlocked(world, shot.pos, shot.radius)) {
            shot.active = false;
            continue;
        }
        float t = 0.0f;
        if (!sweepCircleCircle(shot.prevPos, shot.pos, target, targetRadius + shot.radius, t)) {
            continue;
        }
        shot.active = false;
        if (world.hurtTimer <= 0.0f) {
            const Vector2 impact = {shot.prevPos.x + (shot.pos.x - shot.prevPos.x) * t,
                                    shot.prevPos.y + (shot.pos.y - shot.prevPos.y) * t};
            hurtPlayer(world, impact);
        }
        if (world.round.inFlight && world.integrity > 0) {
            world.body.pos = world.round.origin;
            world.round.inFlight = false;
        }
    }
}

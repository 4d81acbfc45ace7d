// Host behaviour. Every step each Host re-plans toward one target point (the
// flying Round, else the body): it closes in on or backs off to its preferred
// range, strafes to the side its slot parity gives it, and always moves at
// full speed; only the direction varies. The fire timer runs all the time, but
// a volley waits until neither the chamber intro nor the clear countdown runs.
#include "chamber/hosts.h"

#include <cmath>

#include "chamber/random.h"
#include "chamber/shots.h"
#include "game/vector_math.h"
#include "round/exact_math.h"
#include "round/sweep.h"

namespace {

struct HostTuning {
    float speed;       // px/s
    float range;       // preferred distance to the target, px
    float firePeriod;  // s between volleys before the random part
};

// The period shortens by 0.12 s per weapon index. Computed, not written out:
// in single precision 1.55 - 0.12 * 3 is not the float nearest 1.19, and a
// replay must re-arm to the same bit.
constexpr float ordinaryFirePeriod(int weapon) {
    return 1.55f - 0.12f * static_cast<float>(weapon);
}

// Ordinary Hosts by weapon, then the elite whatever it carries.
constexpr HostTuning kHostTuning[kWeaponCount] = {
    {62.0f, 235.0f, ordinaryFirePeriod(NEEDLE)},
    {69.0f, 260.0f, ordinaryFirePeriod(FANSHOT)},
    {76.0f, 285.0f, ordinaryFirePeriod(BANKER)},
    {83.0f, 310.0f, ordinaryFirePeriod(HOOK)},
};
constexpr HostTuning kEliteTuning = {42.0f, 340.0f, 0.78f};

// Only ordinary Hosts vary their period, by one draw after the volley's sparks.
constexpr float kFireJitter = 0.45f;  // s

constexpr float kRangeSoftness = 100.0f;  // px over which the range pull fades
constexpr float kStrafeWeight = 0.7f;
constexpr float kWeaveWeight = 0.8f;
constexpr float kWeaveRate = 3.0f;  // rad of weave per second of phase
constexpr float kMinDistance = 0.0001f;
// A target on the Host's centre is taken to lie to its left.
constexpr Vector2 kCoincidentDirection = {-1.0f, 0.0f};

void moveHost(World& world, Host& host, int slot, Vector2 target, float dt) {
    const HostTuning& tuning = host.elite ? kEliteTuning : kHostTuning[host.weapon];
    const Vector2 d = {target.x - host.pos.x, target.y - host.pos.y};
    const float dist = sqrtf(d.x * d.x + d.y * d.y);
    const Vector2 u = dist < kMinDistance ? kCoincidentDirection : Vector2{d.x / dist, d.y / dist};
    const float side = (slot % 2 == 0) ? 1.0f : -1.0f;
    const Vector2 p = {-u.y, u.x};

    const float pull = clampf((dist - tuning.range) / kRangeSoftness, -1.0f, 1.0f);
    Vector2 m = {pull * u.x + kStrafeWeight * side * p.x, pull * u.y + kStrafeWeight * side * p.y};
    if (host.weapon == HOOK) {
        const float weave = kWeaveWeight * exactSin(kWeaveRate * host.phase);
        m.x += weave * u.x;
        m.y += weave * u.y;
    }
    const Vector2 n = normalizeOr(m, p);
    host.vel = {n.x * tuning.speed, n.y * tuning.speed};
    host.pos.x += host.vel.x * dt;
    host.pos.y += host.vel.y * dt;
    confineHost(world, host);
}

}  // namespace

void updateHosts(World& world, float dt) {
    const Vector2 target = world.round.inFlight ? world.round.pos : world.body.pos;
    for (int i = 0; i < kMaxHosts; ++i) {
        Host& host = world.hosts[i];
        if (!host.active) {
            continue;
        }
        host.prevPos = host.pos;
        host.phase += dt;
        moveHost(world, host, i, target, dt);

        // A held volley keeps its timer falling; re-arming sets it outright,
        // so no overshoot carries into the next period.
        host.fireTimer -= dt;
        if (host.fireTimer <= 0.0f && world.introTimer <= 0.0f && world.clearTimer <= 0.0f) {
            fireVolley(world, host, target);
            if (host.elite) {
                host.fireTimer = kEliteTuning.firePeriod;
            } else {
                host.fireTimer =
                    kHostTuning[host.weapon].firePeriod + randomRange(world, 0.0f, kFireJitter);
            }
        }
    }
}

// One pass over the walls in index order; a push out of one wall is not
// re-checked against the arena or the other walls.
void confineHost(const World& world, Host& host) {
    const float r = host.radius;
    const Rectangle& arena = world.arena;
    host.pos.x = fminf(arena.x + arena.width - r, fmaxf(arena.x + r, host.pos.x));
    host.pos.y = fminf(arena.y + arena.height - r, fmaxf(arena.y + r, host.pos.y));

    for (int i = 0; i < world.wallCount; ++i) {
        const Rectangle& w = world.walls[i];
        if (!CheckCollisionPointRec(host.pos, grownRect(w, r))) {
            continue;
        }
        constexpr float kPushPast = 0.1f;  // px beyond the grown side
        const float x = host.pos.x;
        const float y = host.pos.y;
        // Sides in tie order: left, right, top, bottom.
        const float distances[4] = {
            fabsf(x - (w.x - r)),
            fabsf((w.x + w.width + r) - x),
            fabsf(y - (w.y - r)),
            fabsf((w.y + w.height + r) - y),
        };
        int nearest = 0;
        for (int side = 1; side < 4; ++side) {
            if (distances[side] < distances[nearest]) {
                nearest = side;
            }
        }
        switch (nearest) {
            case 0: host.pos.x = w.x - r - kPushPast; break;
            case 1: host.pos.x = w.x + w.width + r + kPushPast; break;
            case 2: host.pos.y = w.y - r - kPushPast; break;
            default: host.pos.y = w.y + w.height + r + kPushPast; break;
        }
    }
}

// The invariants are tested on raw fields, not through game functions where a
// field can be read directly, so that a fault in a game function cannot hide
// its own trace; isBlocked is the one exception, as it is the definition of
// where the body and the Hosts may stand.
#include "world_checks.h"

#include <cmath>

#include "game/step.h"

namespace {

constexpr int kHostsPerChamber[kChamberCount] = {3, 4, 5, 6, 7, 5};
constexpr int kWallsPerChamber[kChamberCount] = {2, 3, 4, 3, 5, 6};

constexpr float kBodyClearance = 18.0f;  // px the body keeps from the edge and the walls
// A Round launched from a body 18 px inside the edge starts 27 px out, so its
// centre may lie up to 9 px beyond the arena; a little slack on top.
constexpr float kRoundOutside = 10.0f;

// Multiplying by zero turns any infinity or NaN into NaN and every finite
// value into zero, so one test at the end covers the whole sum.
struct FiniteSum {
    float sum = 0.0f;
    void add(float v) { sum += v * 0.0f; }
    void add(Vector2 v) {
        add(v.x);
        add(v.y);
    }
    void add(const Rectangle& r) {
        add(r.x);
        add(r.y);
        add(r.width);
        add(r.height);
    }
};

bool within(Vector2 p, const Rectangle& r, float margin) {
    return p.x >= r.x - margin && p.x <= r.x + r.width + margin && p.y >= r.y - margin &&
           p.y <= r.y + r.height + margin;
}

bool validWeapon(int w) { return w >= 0 && w < kWeaponCount; }

const char* brokenHost(const World& world, const Host& h) {
    if (!validWeapon(h.weapon)) return "a Host carries a weapon outside 0..3";
    if (h.elite ? (h.radius != 42.0f || h.armour < 1 || h.armour > 3)
                : (h.radius != 21.0f || h.armour != 1)) {
        return "a Host has the wrong radius or armour for its kind";
    }
    // Confinement keeps a Host its own radius clear of the edge and the walls;
    // a body put there by possession then keeps its 18 px as well.
    if (isBlocked(world, h.pos, h.radius)) {
        return "a Host stands within its radius of a wall or the edge";
    }
    return nullptr;
}

const char* brokenRound(const World& world) {
    const Round& r = world.round;
    if (r.trailCount < 0 || r.trailCount > kTrailLength) return "trailCount outside 0..48";
    if (!r.inFlight) return nullptr;
    if (r.trailCount < 1) return "a flying Round has an empty trail";
    if (!validWeapon(r.weapon)) return "round.weapon outside 0..3";
    if (r.radius != 7.0f) return "round.radius is not 7";
    if (r.banks < 0 || r.banks > kWeapons[r.weapon].banks) {
        return "round.banks outside 0..the weapon's banks";
    }
    if (r.life <= 0.0f) return "a flying Round has no flight time left";
    if (!within(r.pos, world.arena, kRoundOutside)) return "the flying Round left the arena";
    return nullptr;
}

}  // namespace

bool allFinite(const World& world) {
    FiniteSum s;
    s.add(world.arena);
    s.add(world.body.pos);
    s.add(world.body.prevPos);
    s.add(world.body.aim);
    s.add(world.hurtTimer);
    const Round& r = world.round;
    s.add(r.pos);
    s.add(r.prevPos);
    s.add(r.vel);
    s.add(r.origin);
    s.add(r.radius);
    s.add(r.life);
    s.add(r.bankTimer);
    s.add(r.bankNormal);
    for (const Vector2& p : r.trail) s.add(p);
    for (const Host& h : world.hosts) {
        s.add(h.pos);
        s.add(h.prevPos);
        s.add(h.vel);
        s.add(h.radius);
        s.add(h.fireTimer);
        s.add(h.phase);
    }
    for (const HostShot& shot : world.shots) {
        s.add(shot.pos);
        s.add(shot.prevPos);
        s.add(shot.vel);
        s.add(shot.radius);
        s.add(shot.life);
    }
    for (const Particle& p : world.particles) {
        s.add(p.pos);
        s.add(p.vel);
        s.add(p.life);
        s.add(p.maxLife);
        s.add(p.size);
    }
    for (const Rectangle& w : world.walls) s.add(w);
    s.add(world.clearTimer);
    s.add(world.introTimer);
    s.add(world.hitstop);
    s.add(world.shakeTrauma);
    s.add(world.flash);
    s.add(world.clock);
    return s.sum == 0.0f;
}

const char* brokenInvariant(const World& world) {
    if (!allFinite(world)) return "a float of the World is NaN or infinite";
    const int mode = static_cast<int>(world.mode);
    if (mode < 0 || mode > 4) return "mode outside Title..Lost";
    if (!(world.shakeTrauma >= 0.0f && world.shakeTrauma <= 1.0f)) {
        return "shakeTrauma outside 0..1";
    }
    if (!(world.flash >= 0.0f)) return "flash below 0";
    if (world.bestChain < world.chain) return "bestChain below chain";
    if (world.chain < 0 || world.possessions < 0 || world.score < 0) return "a run counter below 0";
    if (world.wallCount < 0 || world.wallCount > kMaxWalls) return "wallCount outside 0..16";
    if (!validWeapon(world.body.weapon)) return "body.weapon outside 0..3";
    if (world.mode == GameMode::Title) return nullptr;

    // A run has started: chamber setup has run at least once.
    if (world.integrity > 3 || world.integrity < 0) return "integrity outside 0..3";
    if ((world.mode == GameMode::Lost) != (world.integrity <= 0)) {
        return "integrity out of step with the mode (Lost exactly when it is used up)";
    }
    if (world.chamber < 1 || world.chamber > kChamberCount) return "chamber outside 1..6";
    if (world.wallCount != chamberWallCount(world.chamber)) {
        return "wallCount differs from the chamber's layout";
    }
    if (isBlocked(world, world.body.pos, kBodyClearance)) {
        return "the body stands within 18 px of a wall or the arena edge";
    }
    if (const char* broken = brokenRound(world)) return broken;
    int hosts = 0;
    for (const Host& h : world.hosts) {
        if (!h.active) continue;
        ++hosts;
        if (const char* broken = brokenHost(world, h)) return broken;
    }
    if (hosts > chamberHostCount(world.chamber)) return "more Hosts than the chamber spawns";
    if (hosts == 0 && world.mode == GameMode::Playing && !(world.clearTimer > 0.0f)) {
        return "a chamber without Hosts is not counting down to the next";
    }
    // A shot whose step ended in a wall or past the edge is freed in that step.
    for (const HostShot& shot : world.shots) {
        if (!shot.active) continue;
        if (!(shot.life > 0.0f) || isBlocked(world, shot.pos, shot.radius)) {
            return "a live shot is spent, inside a wall or past the arena edge";
        }
    }
    for (const Particle& p : world.particles) {
        if (p.active && !(p.life > 0.0f && p.life <= p.maxLife)) {
            return "a live spark's life is outside 0..maxLife";
        }
    }
    return nullptr;
}

int chamberHostCount(int n) { return kHostsPerChamber[n - 1]; }
int chamberWallCount(int n) { return kWallsPerChamber[n - 1]; }

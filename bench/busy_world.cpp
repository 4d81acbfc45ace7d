// The busiest World: chamber 6 (its walls, four Hosts and the elite) filled
// up to every capacity.
//
// Where things go: the Round flies right along y 380 from x 640, through a
// corridor that no Host, wall or shot comes near within a batch (focus holds
// the world to 0.38 speed, so a batch is 0.127 s of world time: Hosts move
// about 10 px, shots 40 px, the Round 124 px). The shots run in two bands
// above and below every wall. Sparks live at least 0.18 s, longer than a
// batch, so the full pool stays full.
#include "busy_world.h"

#include "chamber/chamber_setup.h"
#include "game/step.h"
#include "render/particles.h"

namespace {

constexpr int kBusyChamber = 6;
constexpr float kFocusScale = 0.38f;  // world speed while the Round flies under focus
constexpr float kBatchWorldTime = kBusyBatchSteps * kStep * kFocusScale;  // s

// Ten more walls to the chamber's six, clear of the body, the Hosts and the
// shot bands; the one across the corridor at x 940 lies beyond a batch's
// flight but within the focus preview, which therefore shows a bank.
constexpr Rectangle kExtraWalls[] = {
    {240, 200, 24, 80},  {240, 450, 24, 80},  {430, 300, 20, 30},  {430, 430, 20, 30},
    {700, 300, 60, 20},  {700, 440, 60, 20},  {940, 350, 20, 60},  {960, 450, 20, 40},
    {1160, 290, 30, 20}, {1160, 440, 30, 20},
};

// Eleven more Hosts to the chamber's five, none within reach of the corridor.
struct HostPlace {
    Vector2 pos;
    int weapon;
};
constexpr HostPlace kExtraHosts[] = {
    {{200, 250}, FANSHOT}, {{200, 480}, HOOK},    {{520, 260}, NEEDLE},  {{520, 480}, BANKER},
    {{650, 290}, FANSHOT}, {{650, 470}, HOOK},    {{820, 280}, BANKER},  {{820, 480}, NEEDLE},
    {{960, 230}, FANSHOT}, {{960, 520}, HOOK},    {{1150, 200}, FANSHOT},
};

// Hostile shots: rows in the bands above y 185 and below y 605, columns
// 68 px apart, neighbours running opposite ways.
constexpr float kShotRows[] = {130.0f, 150.0f, 170.0f, 615.0f, 630.0f, 645.0f};
constexpr int kShotColumns = kMaxShots / 6;
constexpr float kFirstShotX = 120.0f;  // px
constexpr float kShotSpacing = 68.0f;  // px
constexpr float kShotSpeed = 320.0f;   // px/s, an ordinary volley
constexpr float kShotRadius = 4.5f;    // px
constexpr float kShotLife = 4.0f;      // s
constexpr Color kHostileColor = {255, 74, 93, 255};

// Sparks: bursts across the arena, the size and speed of a wall bank's.
constexpr int kSparkBursts = 32;
constexpr int kSparksPerBurst = kMaxParticles / kSparkBursts;
constexpr float kSparkSpeed = 240.0f;  // px/s
constexpr float kSparkSize = 5.0f;     // px
// How far the bursts have spread: their sparks' flight so far, without the
// ageing, so that none burns out within a batch.
constexpr float kSparkFlight = 0.12f;  // s

constexpr Vector2 kRoundStart = {640.0f, 380.0f};
constexpr Vector2 kMouse = {900.0f, 380.0f};
constexpr float kRoundRadius = 7.0f;  // px

// Feedback left by a recent armour bounce, so the frame shakes and flashes.
constexpr float kShake = 0.55f;
constexpr float kFlash = 0.25f;

void fillShots(World& world) {
    int slot = 0;
    for (float y : kShotRows) {
        for (int column = 0; column < kShotColumns; ++column) {
            const float x = kFirstShotX + kShotSpacing * static_cast<float>(column);
            const float direction = (column % 2 == 0) ? 1.0f : -1.0f;
            HostShot& shot = world.shots[slot++];
            shot.active = true;
            shot.pos = {x, y};
            shot.prevPos = {x - direction * kShotSpeed * kStep * kFocusScale, y};
            shot.vel = {direction * kShotSpeed, 0.0f};
            shot.radius = kShotRadius;
            shot.life = kShotLife;
            shot.color = kHostileColor;
        }
    }
}

void fillSparks(World& world) {
    for (int burst = 0; burst < kSparkBursts; ++burst) {
        const Vector2 at = {kArena.x + 40.0f + 35.0f * static_cast<float>(burst),
                            kArena.y + 60.0f + 13.0f * static_cast<float>(burst)};
        spawnParticles(world, at, kWeapons[burst % kWeaponCount].color, kSparksPerBurst, kSparkSpeed,
                       kSparkSize);
    }
    for (Particle& spark : world.particles) {
        spark.pos.x += spark.vel.x * kSparkFlight;
        spark.pos.y += spark.vel.y * kSparkFlight;
    }
}

// The Round, a full trail behind it at the spacing of focused flight.
void launchIntoCorridor(World& world) {
    Round& round = world.round;
    round = Round{};
    round.inFlight = true;
    round.pos = kRoundStart;
    round.origin = world.body.pos;
    round.radius = kRoundRadius;
    round.weapon = world.body.weapon;
    const Weapon& weapon = kWeapons[round.weapon];
    round.vel = {weapon.speed, 0.0f};
    round.life = weapon.flightTime;
    round.banks = weapon.banks;
    const float spacing = weapon.speed * kStep * kFocusScale;
    for (int i = 0; i < kTrailLength; ++i) {
        round.trail[i] = {kRoundStart.x - spacing * static_cast<float>(kTrailLength - 1 - i),
                          kRoundStart.y};
    }
    round.trailCount = kTrailLength;
    round.prevPos = round.trail[kTrailLength - 2];
}

// Each Host's volley falls due once within a batch, spread over it.
void staggerFire(World& world) {
    for (int i = 0; i < kMaxHosts; ++i) {
        world.hosts[i].fireTimer =
            kBatchWorldTime * (static_cast<float>(i) + 0.5f) / static_cast<float>(kMaxHosts);
    }
}

int countActive(const HostShot* shots) {
    int n = 0;
    for (int i = 0; i < kMaxShots; ++i) n += shots[i].active ? 1 : 0;
    return n;
}

int countActive(const Particle* sparks) {
    int n = 0;
    for (int i = 0; i < kMaxParticles; ++i) n += sparks[i].active ? 1 : 0;
    return n;
}

}  // namespace

void buildBusyWorld(World& world) {
    initWorld(world);
    startRun(world);
    setupChamber(world, kBusyChamber);
    world.introTimer = 0.0f;
    for (const Rectangle& wall : kExtraWalls) {
        if (world.wallCount < kMaxWalls) world.walls[world.wallCount++] = wall;
    }
    for (const HostPlace& place : kExtraHosts) {
        spawnHost(world, place.pos, place.weapon, false);
    }
    fillShots(world);
    fillSparks(world);
    launchIntoCorridor(world);
    staggerFire(world);
    world.shakeTrauma = kShake;
    world.flash = kFlash;
}

InputFrame busyInput() {
    InputFrame input = {};
    input.mouse = kMouse;
    input.focusHeld = true;
    return input;
}

const char* busyWorldFault(const World& world) {
    if (world.mode != GameMode::Playing) return "the run is not in play";
    if (countActiveHosts(world) != kMaxHosts) return "a Host slot is free";
    bool elite = false;
    for (const Host& host : world.hosts) {
        elite = elite || (host.active && host.elite);
        if (host.active && isBlocked(world, host.pos, host.radius)) return "a Host overlaps a wall";
    }
    if (!elite) return "the elite Host is gone";
    if (countActive(world.shots) != kMaxShots) return "a shot slot is free";
    if (countActive(world.particles) != kMaxParticles) return "a spark slot is free";
    if (world.wallCount != kMaxWalls) return "fewer than 16 walls";
    if (!world.round.inFlight) return "the Round is not in flight";
    if (world.round.trailCount != kTrailLength) return "the Round's trail is not full";
    if (world.introTimer > 0.0f || world.clearTimer > 0.0f) return "the Hosts hold their fire";
    return nullptr;
}

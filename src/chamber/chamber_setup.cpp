// The six chambers of the magazine. Walls, Host positions and Host weapons are
// fixed by the chamber number; only each Host's phase and first fire delay come
// from the generator, drawn in slot order, phase before delay.
#include "chamber/chamber_setup.h"

#include "chamber/random.h"
#include "game/step.h"

const Vector2 kSpawnPoints[kSpawnPointCount] = {
    {1100.0f, 190.0f}, {1030.0f, 520.0f}, {820.0f, 365.0f}, {620.0f, 165.0f},
    {620.0f, 565.0f},  {980.0f, 350.0f},  {490.0f, 365.0f}, {1110.0f, 365.0f},
    {785.0f, 165.0f},  {785.0f, 565.0f},
};

namespace {

constexpr int kMaxChamberWalls = 6;

struct ChamberLayout {
    int wallCount;
    Rectangle walls[kMaxChamberWalls];
    int regularHosts;
    bool elite;  // the armoured Host, spawned after the regular ones
};

constexpr ChamberLayout kChambers[kChamberCount] = {
    {2, {{475, 220, 34, 170}, {720, 410, 34, 165}}, 3, false},
    {3, {{380, 155, 220, 28}, {380, 545, 220, 28}, {755, 285, 32, 165}}, 4, false},
    {4, {{365, 260, 190, 28}, {365, 455, 190, 28}, {725, 190, 28, 150}, {725, 440, 28, 150}},
     5, false},
    {3, {{320, 210, 28, 300}, {555, 315, 175, 28}, {910, 210, 28, 300}}, 6, false},
    {5,
     {{300, 235, 180, 26}, {300, 485, 180, 26}, {660, 235, 180, 26}, {660, 485, 180, 26},
      {555, 335, 28, 90}},
     7, false},
    {6,
     {{350, 190, 28, 140}, {350, 460, 28, 140}, {870, 190, 28, 140}, {870, 460, 28, 140},
      {570, 220, 110, 24}, {570, 520, 110, 24}},
     4, true},
};

constexpr Vector2 kBodyStart = {155.0f, 365.0f};
constexpr Vector2 kBodyStartAim = {1.0f, 0.0f};
constexpr Vector2 kElitePos = {1040.0f, 365.0f};
constexpr int kEliteWeapon = BANKER;

// A spawn point closer than this to the arena edge or a wall is replaced by
// the point three further on, which is not tested again: the layouts keep
// every replacement clear.
constexpr float kSpawnClearance = 24.0f;  // px
constexpr int kReplacementPointOffset = 3;

constexpr float kHostRadius = 21.0f;   // px
constexpr float kEliteRadius = 42.0f;  // px
constexpr int kHostArmour = 1;
constexpr int kEliteArmour = 3;
constexpr float kTwoPi = 6.2831855f;
constexpr float kFirstFireMin = 0.45f;  // s
constexpr float kFirstFireMax = 1.40f;  // s

constexpr float kChamberIntro = 1.3f;  // s of opening banner, Hosts hold fire

}  // namespace

void spawnHost(World& world, Vector2 pos, int weapon, bool elite) {
    Host* host = firstFree(world.hosts);
    if (host == nullptr) {
        return;
    }
    *host = Host{};
    host->active = true;
    host->elite = elite;
    host->pos = pos;
    host->prevPos = pos;
    host->radius = elite ? kEliteRadius : kHostRadius;
    host->armour = elite ? kEliteArmour : kHostArmour;
    host->weapon = weapon;
    host->phase = randomRange(world, 0.0f, kTwoPi);
    host->fireTimer = randomRange(world, kFirstFireMin, kFirstFireMax);
}

int countActiveHosts(const World& world) {
    int count = 0;
    for (const Host& host : world.hosts) {
        if (host.active) {
            ++count;
        }
    }
    return count;
}

// Particles, integrity, the body's weapon, the score fields and the feedback
// values carry over into the new chamber.
void setupChamber(World& world, int n) {
    for (Host& host : world.hosts) {
        host = Host{};
    }
    for (HostShot& shot : world.shots) {
        shot = HostShot{};
    }
    world.introTimer = kChamberIntro;
    world.wallCount = 0;
    world.round.inFlight = false;
    world.clearTimer = 0.0f;
    world.chamber = n;
    world.body.pos = kBodyStart;
    world.body.prevPos = kBodyStart;
    world.body.aim = kBodyStartAim;

    const ChamberLayout& layout = kChambers[n - 1];
    for (int i = 0; i < layout.wallCount; ++i) {
        if (world.wallCount < kMaxWalls) {
            world.walls[world.wallCount++] = layout.walls[i];
        }
    }
    for (int j = 0; j < layout.regularHosts; ++j) {
        Vector2 point = kSpawnPoints[(n + j) % kSpawnPointCount];
        if (isBlocked(world, point, kSpawnClearance)) {
            point = kSpawnPoints[(n + j + kReplacementPointOffset) % kSpawnPointCount];
        }
        spawnHost(world, point, (n - 1 + j) % kWeaponCount, false);
    }
    if (layout.elite) {
        spawnHost(world, kElitePos, kEliteWeapon, true);
    }
}

// The World: every piece of game state in one plain record.
//
// Every operation of the game takes the World by reference and reads or
// changes its fields directly. Pools are fixed arrays with an `active` flag per
// slot; a new entry takes the lowest free slot and a full pool drops the
// request silently. Nothing here is allocated after start-up.
//
// Units: pixels of the 1280 x 720 window (y down), pixels per second, seconds,
// radians. All game arithmetic is single precision.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum class GameMode : int32_t {
    Title = 0,    // title screen; nothing is simulated
    Playing = 1,
    Paused = 2,   // the "PAUSED" panel
    Won = 3,      // all six chambers cleared; the "MAGAZINE EMPTY" panel
    Lost = 4,     // integrity ran out; the "MISFIRE" panel
};

constexpr int kMaxHosts = 16;
constexpr int kMaxShots = 96;
constexpr int kMaxParticles = 512;
constexpr int kMaxWalls = 16;
constexpr int kTrailLength = 48;
constexpr int kCueCount = 5;
constexpr int kChamberCount = 6;

constexpr float kStep = 1.0f / 120.0f;  // fixed simulation step, seconds

struct Body {
    Vector2 pos;      // the Round rests here while housed
    Vector2 prevPos;  // pos at the start of the current fixed step
    Vector2 aim;      // unit aim direction
    int weapon;       // Weapon row a launch uses
};

struct Round {
    bool inFlight;
    Vector2 pos;
    Vector2 prevPos;
    Vector2 vel;         // px/s
    Vector2 origin;      // body.pos at launch; where a failed flight returns
    float radius;        // 7 px
    float life;          // seconds of flight left
    float bankTimer;     // seconds left of the 0.18 s assist after a bank or bounce
    Vector2 bankNormal;  // unit normal of the last bank or bounce
    int banks;           // wall banks left in this flight
    int weapon;          // Weapon row of this flight
    Vector2 trail[kTrailLength];  // recent positions, oldest first
    int trailCount;
};

struct Host {
    bool active;
    bool elite;       // the armoured chamber-6 Host
    Vector2 pos;
    Vector2 prevPos;
    Vector2 vel;      // px/s
    float radius;     // 42 elite, 21 otherwise
    float fireTimer;  // seconds until the next volley
    float phase;      // weave and pulse phase, seconds plus a random start
    int armour;       // 3 elite, 1 otherwise
    int weapon;
};

struct HostShot {
    bool active;
    Vector2 pos;
    Vector2 prevPos;
    Vector2 vel;    // px/s
    float radius;   // 6 from an elite Host, 4.5 otherwise
    float life;     // seconds left, 4 at spawn
    Color color;
};

struct Particle {
    bool active;
    Vector2 pos;
    Vector2 vel;     // px/s
    float life;      // seconds left
    float maxLife;   // life at spawn
    float size;      // radius at full life, px
    Color color;
};

struct World {
    GameMode mode;
    Rectangle arena;
    Body body;
    int integrity;
    float hurtTimer;  // seconds of damage immunity left
    Round round;
    Host hosts[kMaxHosts];
    HostShot shots[kMaxShots];
    Particle particles[kMaxParticles];
    Rectangle walls[kMaxWalls];
    int wallCount;
    int chamber;      // 1..6
    int score;
    int chain;
    int bestChain;
    int possessions;
    float clearTimer;   // seconds left of the "CHAMBER CLEARED" pause
    float introTimer;   // seconds left of the chamber's opening banner
    float hitstop;      // seconds of frozen simulation left
    float shakeTrauma;  // 0..1
    float flash;        // strength of the white flash
    float clock;        // animation clock, seconds
    bool reduceShake;
    uint32_t rngState;
    bool audioReady;
    Sound sounds[kCueCount];
};

// The lowest free slot of a pool, or nullptr when every slot is in use (the
// caller then drops its request).
template <typename Slot, int N>
Slot* firstFree(Slot (&pool)[N]) {
    for (Slot& slot : pool) {
        if (!slot.active) {
            return &slot;
        }
    }
    return nullptr;
}

struct Weapon {
    const char* name;
    const char* tagline;
    float speed;       // px/s of flight
    float flightTime;  // seconds before a misfire
    float turnRate;    // rad per real second
    int banks;         // wall banks per flight
    Color color;
};

constexpr int kWeaponCount = 4;
enum WeaponIndex { NEEDLE = 0, FANSHOT = 1, BANKER = 2, HOOK = 3 };

constexpr Weapon kWeapons[kWeaponCount] = {
    {"NEEDLE", "FAST / PRECISE", 980.0f, 1.65f, 2.5f, 2, {80, 240, 255, 255}},
    {"FANSHOT", "WIDE / AGILE", 790.0f, 2.05f, 4.4f, 3, {255, 95, 198, 255}},
    {"BANKER", "HARD / RICOCHET", 1120.0f, 2.35f, 1.7f, 6, {255, 193, 74, 255}},
    {"HOOK", "SLOW / STEERABLE", 835.0f, 2.65f, 7.2f, 4, {124, 255, 132, 255}},
};

constexpr Rectangle kArena = {55.0f, 112.0f, 1170.0f, 540.0f};
constexpr uint32_t kRngSeed = 0xc0ffee17u;

// Program start: every field zero, the arena and the seed set. The caller
// sets audioReady and builds the sounds when the device is ready.
void initWorld(World& world);

// Run start, for both start and restart: Playing, counters and feedback
// zeroed, NEEDLE, integrity 3, sparks cleared, chamber 1 built. The generator
// is not reseeded.
void startRun(World& world);

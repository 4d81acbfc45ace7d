// The game's one random generator. Seeded once per process and never reset, so
// the same fixed steps with the same inputs replay the same game; every draw
// advances the state by exactly one step, and the order of draws is part of
// the behaviour.
#include "chamber/random.h"

namespace {

// Low 24 bits of a state as a unit value: 0 and 1 are both reachable.
constexpr uint32_t kUnitMask = 0xFFFFFFu;
constexpr float kUnitScale = 16777215.0f;

}  // namespace

uint32_t nextRandom(World& world) {
    uint32_t x = world.rngState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    world.rngState = x;
    return x;
}

float randomRange(World& world, float lo, float hi) {
    const float u = static_cast<float>(nextRandom(world) & kUnitMask) / kUnitScale;
    return u * (hi - lo) + lo;
}

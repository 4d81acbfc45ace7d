// The spark pool. Bursts draw four values per spark from the game's generator,
// so the number of sparks that find a slot decides how far the sequence moves:
// a burst into a full pool stops at its first homeless spark.
#include "render/particles.h"

#include "chamber/random.h"
#include "round/exact_math.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kMinSpeedFraction = 0.35f;  // of the burst's speed
constexpr float kMinLife = 0.18f;           // s
constexpr float kMaxLife = 0.52f;           // s
constexpr float kMinSizeFraction = 0.45f;   // of the burst's size
// Share of a spark's speed left after one second of scaled time.
constexpr float kDampingPerSecond = 0.025f;

}  // namespace

void spawnParticles(World& world, Vector2 pos, Color color, int count, float speed, float size) {
    for (int i = 0; i < count; ++i) {
        Particle* spark = firstFree(world.particles);
        if (spark == nullptr) {
            return;
        }
        const float angle = randomRange(world, 0.0f, kTwoPi);
        const float launchSpeed = randomRange(world, kMinSpeedFraction * speed, speed);
        const float life = randomRange(world, kMinLife, kMaxLife);
        const float radius = randomRange(world, kMinSizeFraction * size, size);
        spark->active = true;
        spark->pos = pos;
        const SineCosine turn = exactSinCos(angle);
        spark->vel = {turn.cos * launchSpeed, turn.sin * launchSpeed};
        spark->life = life;
        spark->maxLife = life;
        spark->size = radius;
        spark->color = color;
    }
}

// A spark's last step frees it where it stands; the others move with the
// velocity they had before this step's damping.
void updateParticles(World& world, float dt) {
    const float damping = exactPow(kDampingPerSecond, dt);
    for (Particle& spark : world.particles) {
        if (!spark.active) {
            continue;
        }
        spark.life -= dt;
        if (spark.life <= 0.0f) {
            spark.active = false;
            continue;
        }
        spark.pos.x += spark.vel.x * dt;
        spark.pos.y += spark.vel.y * dt;
        spark.vel.x *= damping;
        spark.vel.y *= damping;
    }
}

void addShake(World& world, float amount) {
    const float trauma = world.shakeTrauma + amount;
    world.shakeTrauma = trauma < 0.0f ? 0.0f : (trauma > 1.0f ? 1.0f : trauma);
}

// Host magnetism: a Host lying almost straight ahead of the flying Round pulls
// the steering aim gently towards itself. The pull fades to nothing at the
// edges of the cone and of the corridor along the line of flight, so it helps
// a near miss without ever overriding the player.
#include "round/magnetism.h"

#include <cmath>

#include "round/sweep.h"

namespace {

constexpr float kNearest = 24.0f;     // px; closer Hosts exert no pull
constexpr float kFarthest = 230.0f;   // px; farther Hosts exert no pull
constexpr float kConeCos = 0.84f;     // least alignment with the heading
constexpr float kConeRamp = 0.16f;    // cosine over which the weight grows to full
constexpr float kCorridor = 52.0f;    // px; most distance from the line of flight
constexpr float kStrength = 0.24f;    // largest fraction of the way to the Host

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

Vector2 magnetizeAim(const World& world, Vector2 pos, Vector2 heading, Vector2 desired) {
    float bestWeight = 0.0f;
    Vector2 best = desired;
    for (const Host& host : world.hosts) {
        if (!host.active) {
            continue;
        }
        const Vector2 v = {host.pos.x - pos.x, host.pos.y - pos.y};
        const float distance = std::sqrt(v.x * v.x + v.y * v.y);
        if (distance < kNearest || distance > kFarthest) {
            continue;
        }
        const Vector2 u = {v.x / distance, v.y / distance};
        const float along = u.x * heading.x + u.y * heading.y;
        if (along < kConeCos) {
            continue;
        }
        const float lateral = std::fabs(v.y * heading.x - v.x * heading.y);
        if (lateral > kCorridor) {
            continue;
        }
        const float weight = clamp01(1.0f - lateral / kCorridor) *
                             clamp01((along - kConeCos) / kConeRamp) * kStrength;
        if (weight > bestWeight) {
            bestWeight = weight;
            best = u;
        }
    }
    return normalizeOr({desired.x + (best.x - desired.x) * bestWeight,
                        desired.y + (best.y - desired.y) * bestWeight},
                       desired);
}

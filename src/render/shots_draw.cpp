// Hostile shots, a streak behind a glowing ball, and the sparks. Sparks are
// drawn where the last step left them and shrink and fade with their life.
#include "render/render.h"
#include "render/draw_math.h"
#include "round/sweep.h"

namespace {
constexpr float kStreakLength = 13.0f;   // px behind the shot
constexpr float kStreakWidthScale = 1.5f;  // times the shot's radius
}  // namespace

void drawShots(const World& world, float alpha) {
    for (const HostShot& shot : world.shots) {
        if (!shot.active) continue;
        const Vector2 c = vLerp(shot.prevPos, shot.pos, alpha);
        const Vector2 d = normalizeOr(shot.vel, {1.0f, 0.0f});
        DrawLineEx(vSub(c, vScale(d, kStreakLength)), c, kStreakWidthScale * shot.radius,
                   Fade(shot.color, 0.45f));
        drawGlow(c, shot.radius, shot.color);
    }
}

void drawSparks(const World& world) {
    for (const Particle& spark : world.particles) {
        if (!spark.active) continue;
        const float k = clampUnit(spark.life / spark.maxLife);
        DrawCircleV(spark.pos, k * spark.size, Fade(spark.color, k));
    }
}

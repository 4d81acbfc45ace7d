// Hostile shots: a streak behind a glowing ball.
#include "game/vector_math.h"
#include "render/palette.h"
#include "render/render.h"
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

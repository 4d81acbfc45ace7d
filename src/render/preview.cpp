// The focus-time preview: a straight flight mirrored off the walls, two legs
// at most. It knows nothing of steering, Hosts or the bank limit, and starts
// from where the last step left the Round.
#include <cmath>

#include "game/vector_math.h"
#include "render/palette.h"
#include "render/render.h"
#include "round/sweep.h"

namespace {
constexpr float kLegLengths[] = {330.0f, 230.0f};  // px
constexpr float kImpactInner = 7.0f, kImpactOuter = 9.0f;  // px
constexpr int kImpactSegments = 16;
constexpr float kSurfaceStandOff = 1.0f;  // px off the wall the next leg starts

constexpr float kDotSpacing = 16.0f;  // px
constexpr float kDotRadius = 1.8f;    // px
constexpr float kDotFarAlpha = 0.22f;  // at the far end
constexpr float kDotFadeSpan = 0.28f;  // added at the start
}  // namespace

void drawDottedLine(Vector2 from, Vector2 to, Color color) {
    const Vector2 span = vSub(to, from);
    const float length = std::sqrt(vDot(span, span));
    if (length < 1.0f) return;
    const Vector2 u = vScale(span, 1.0f / length);
    const float fadeLength = length > 1.0f ? length : 1.0f;
    for (float s = 0.0f; s < length; s += kDotSpacing) {
        const float alpha = kDotFarAlpha + kDotFadeSpan * (1.0f - s / fadeLength);
        DrawCircleV(vAdd(from, vScale(u, s)), kDotRadius, Fade(color, alpha));
    }
}

void drawPreview(const World& world) {
    const Round& round = world.round;
    const Color col = weaponColor(round.weapon);
    Vector2 a = round.pos;
    Vector2 d = normalizeOr(round.vel, {1.0f, 0.0f});
    for (float legLength : kLegLengths) {
        const Vector2 b = vAdd(a, vScale(d, legLength));
        const SweptHit hit = sweepWalls(world, a, b, round.radius);
        if (!hit.hit) {
            drawDottedLine(a, b, col);
            return;
        }
        const Vector2 p = vAdd(a, vScale(vSub(b, a), hit.t));
        drawDottedLine(a, p, col);
        DrawRing(p, kImpactInner, kImpactOuter, 0.0f, 360.0f, kImpactSegments, Fade(col, 0.72f));
        d = vSub(d, vScale(hit.normal, 2.0f * vDot(d, hit.normal)));
        a = vAdd(p, vScale(hit.normal, kSurfaceStandOff));
    }
}

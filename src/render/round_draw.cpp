// The Round in flight: its trail (as stored, newest segments thickest), the
// tail, the white core, a spinning arc and, just after a bank, the arc of the
// 0.18 s assist that is left.
#include "game/vector_math.h"
#include "render/palette.h"
#include "render/render.h"
#include "round/round_event.h"
#include "round/sweep.h"

namespace {
constexpr float kTrailBaseThick = 1.0f, kTrailThickGrow = 7.0f;  // px
constexpr float kTrailAlpha = 0.48f;  // of the newest segment
constexpr float kTailLength = 26.0f, kTailThick = 10.0f;  // px
constexpr float kSpinnerInner = 12.0f, kSpinnerOuter = 14.0f;  // px
constexpr float kSpinnerRate = 260.0f, kSpinnerArc = 220.0f;   // deg/s, degrees
constexpr int kSpinnerSegments = 16;
constexpr float kBankRingInner = 17.0f, kBankRingOuter = 19.0f;  // px
constexpr float kBankRingStart = -90.0f;  // degrees: the top of the circle
constexpr int kBankRingSegments = 24;
}  // namespace

void drawRound(const World& world, float alpha) {
    const Round& round = world.round;
    if (!round.inFlight) return;
    const Color col = weaponColor(round.weapon);
    const float t = world.clock;

    const int count = round.trailCount < kTrailLength ? round.trailCount : kTrailLength;
    for (int i = 1; i < count; ++i) {
        const float k = float(i) / float(count);
        DrawLineEx(round.trail[i - 1], round.trail[i], kTrailBaseThick + kTrailThickGrow * k,
                   Fade(col, kTrailAlpha * k));
    }

    const Vector2 c = vLerp(round.prevPos, round.pos, alpha);
    const Vector2 d = normalizeOr(round.vel, {1.0f, 0.0f});
    DrawLineEx(vSub(c, vScale(d, kTailLength)), c, kTailThick, Fade(col, 0.55f));
    drawGlow(c, round.radius, kInkWhite);
    DrawRing(c, kSpinnerInner, kSpinnerOuter, kSpinnerRate * t, kSpinnerRate * t + kSpinnerArc,
             kSpinnerSegments, col);
    if (round.bankTimer > 0.0f) {
        DrawRing(c, kBankRingInner, kBankRingOuter, kBankRingStart,
                 kBankRingStart + 360.0f * clampf(round.bankTimer / kAssistWindow, 0.0f, 1.0f),
                 kBankRingSegments, Fade(col, 0.8f));
    }
}

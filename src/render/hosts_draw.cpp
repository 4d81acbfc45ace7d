// Hosts and the player's body. Ordinary Hosts and the body share one round
// figure; the elite Host has its own armoured octagon. Hosts face the Round
// while it flies, else the body, taken where the last step left them.
#include <cmath>

#include "game/vector_math.h"
#include "render/palette.h"
#include "render/render.h"
#include "round/sweep.h"

namespace {
constexpr float kPlayerRadius = 20.0f;  // px
constexpr float kHostRadius = 18.0f;    // px, drawn; the collision radius is 21

constexpr float kBarrelSideStart = 5.0f;  // px to the side, so the barrel leans
constexpr float kBarrelLength = 31.0f;    // px
constexpr float kBarrelThick = 9.0f;      // px
constexpr float kHaloGrow = 9.0f;         // px beyond the hull
constexpr float kRimWidth = 4.0f;         // px
constexpr float kEmptyRimAlpha = 0.38f;  // the weapon's colour over the empty hull
constexpr float kCoreRadius = 7.0f;       // px
constexpr float kCrossBarThick = 2.0f;    // px
constexpr float kMarkerGap = 7.0f, kMarkerWidth = 2.0f;    // px
constexpr float kMarkerFrom = -70.0f, kMarkerTo = 230.0f;  // degrees
constexpr int kMarkerSegments = 28;
constexpr Color kHullColor = {27, 34, 53, 255};
constexpr Color kEmptyHullColor = {17, 21, 34, 255};

constexpr float kElitePulse = 5.0f, kEliteHaloGrow = 21.0f, kEliteHaloSwing = 2.0f;
constexpr float kEliteRingGap = 8.0f, kEliteRingWidth = 4.0f;  // px
constexpr float kEliteRingSpin = 45.0f, kEliteRingArc = 280.0f;  // deg/s, degrees
constexpr int kEliteRingSegments = 36;
constexpr int kEliteSides = 8;
constexpr float kEliteHullSpin = -22.0f;  // deg/s
constexpr float kEliteOutlineThick = 3.0f;
constexpr Color kEliteHullColor = {30, 26, 47, 255};
constexpr float kEliteBarrelLength = 58.0f, kEliteBarrelThick = 13.0f;  // px
constexpr float kPipStartX = -14.0f, kPipStride = 14.0f, kPipY = -3.0f, kPipRadius = 4.0f;

constexpr float kHostPulseAmp = 1.5f, kHostPulseRate = 4.0f;     // px, rad/s
constexpr float kPlayerPulseAmp = 1.5f, kPlayerPulseRate = 7.0f; // px, rad/s
constexpr int kBlinkRate = 16;  // visibility flips per second of hurtTimer

// `top` at `alpha` over the opaque `under`: an opaque colour.
Color over(Color under, Color top, float alpha) {
    auto mix = [&](unsigned char u, unsigned char t) {
        return static_cast<unsigned char>(u + (t - u) * alpha + 0.5f);
    };
    return Color{mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), 255};
}

void drawElite(const Host& host, Vector2 c, Vector2 f, float t) {
    const Color col = weaponColor(host.weapon);
    const float r = host.radius;
    DrawCircleV(c, r + kEliteHaloGrow + kEliteHaloSwing * std::sin(kElitePulse * t),
                Fade(col, 0.08f));
    const float ringStart = kEliteRingSpin * t;
    DrawRing(c, r + kEliteRingGap, r + kEliteRingGap + kEliteRingWidth, ringStart,
             ringStart + kEliteRingArc, kEliteRingSegments, col);
    DrawPoly(c, kEliteSides, r, kEliteHullSpin * t, kEliteHullColor);
    DrawPolyLinesEx(c, kEliteSides, r, kEliteHullSpin * t, kEliteOutlineThick, col);
    DrawLineEx(c, vAdd(c, vScale(f, kEliteBarrelLength)), kEliteBarrelThick, col);
    for (int i = 0; i < host.armour; ++i) {
        DrawCircleV({c.x + kPipStartX + kPipStride * i, c.y + kPipY}, kPipRadius, kInkWhite);
    }
}
}  // namespace

bool bodyVisible(float hurtTimer) {
    if (hurtTimer <= 0.0f) return true;
    return int(kBlinkRate * hurtTimer) % 2 == 1;
}

void drawHostBody(Vector2 center, Vector2 facing, int weapon, bool isPlayer, bool isEmpty,
                  float pulse) {
    const float r = isPlayer ? kPlayerRadius : kHostRadius;
    const Color col = weaponColor(weapon);
    const Vector2 side = {-facing.y, facing.x};

    DrawLineEx(vAdd(center, vScale(side, kBarrelSideStart)),
               vAdd(center, vScale(facing, kBarrelLength)), kBarrelThick,
               isEmpty ? Fade(col, 0.25f) : col);
    DrawCircleV(center, r + kHaloGrow + pulse, Fade(col, isPlayer ? 0.13f : 0.06f));
    // The rim is a disc of its colour with the hull's disc inside it: two
    // quads, where a ring is sixteen triangles.
    DrawCircleV(center, r, isEmpty ? over(kEmptyHullColor, col, kEmptyRimAlpha) : col);
    DrawCircleV(center, r - kRimWidth, isEmpty ? kEmptyHullColor : kHullColor);
    DrawCircleV(center, kCoreRadius, isEmpty ? Fade(col, 0.2f) : kInkWhite);
    DrawLineEx(vSub(center, vScale(side, r)), vAdd(center, vScale(side, r)), kCrossBarThick,
               Fade(col, 0.7f));
    if (isPlayer && !isEmpty) {
        DrawRing(center, r + kMarkerGap, r + kMarkerGap + kMarkerWidth, kMarkerFrom, kMarkerTo,
                 kMarkerSegments, Fade(col, 0.75f));
    }
}

void drawHosts(const World& world, float alpha) {
    const float t = world.clock;
    const Vector2 target = world.round.inFlight ? world.round.pos : world.body.pos;
    for (const Host& host : world.hosts) {
        if (!host.active) continue;
        const Vector2 c = vLerp(host.prevPos, host.pos, alpha);
        const Vector2 f = normalizeOr(vSub(target, c), {-1.0f, 0.0f});
        if (host.elite) {
            drawElite(host, c, f, t);
        } else {
            drawHostBody(c, f, host.weapon, false, false,
                         kHostPulseAmp * std::sin(kHostPulseRate * t + host.phase));
        }
    }
}

void drawPlayerBody(const World& world, float alpha) {
    if (!bodyVisible(world.hurtTimer)) return;
    const Body& body = world.body;
    drawHostBody(vLerp(body.prevPos, body.pos, alpha), body.aim, body.weapon, true,
                 world.round.inFlight, kPlayerPulseAmp * std::sin(kPlayerPulseRate * world.clock));
}

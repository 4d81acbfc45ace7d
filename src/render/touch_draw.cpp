// The fingers' marks in the picture. The aim finger covers the crosshair
// drawn under it, so a wider ring is drawn round the fingertip: it shows
// where the Round is steered while the finger hides the point itself. The
// buttons are the page's own (web/index.html): they stand in the bars beside
// the picture too, where the picture cannot draw.
#include "render/touch_draw.h"

#include "game/vector_math.h"
#include "render/palette.h"
#include "render/render.h"

namespace {

constexpr Color kStickRing = {197, 210, 229, 90};
constexpr Color kStickKnob = {197, 210, 229, 120};
constexpr float kKnobRadius = 24.0f;  // px

constexpr float kFingerRingRadius = 58.0f;  // px: wider than a fingertip on a phone
constexpr float kFingerTickIn = 58.0f, kFingerTickOut = 72.0f, kFingerTickThick = 2.0f;
constexpr Vector2 kTickDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

void drawStick(const Finger& stick) {
    DrawCircleLinesV(stick.anchor, kStickReach, kStickRing);
    DrawCircleV(stick.pos, kKnobRadius, kStickKnob);
}

void drawFingerRing(const World& world, Vector2 at) {
    const Color col = weaponColor(world.round.inFlight ? world.round.weapon : world.body.weapon);
    DrawCircleLinesV(at, kFingerRingRadius, Fade(col, 0.6f));
    for (const Vector2& d : kTickDirections) {
        DrawLineEx(vAdd(at, vScale(d, kFingerTickIn)), vAdd(at, vScale(d, kFingerTickOut)),
                   kFingerTickThick, col);
    }
}

}  // namespace

void drawTouchControls(const World& world, InputDevice device, const TouchMemory& touch) {
    if (device != InputDevice::Touch || world.mode != GameMode::Playing) return;
    if (const Finger* stick = fingerWithRole(touch, TouchRole::Stick)) drawStick(*stick);
    if (const Finger* aim = fingerWithRole(touch, TouchRole::Aim)) drawFingerRing(world, aim->pos);
}

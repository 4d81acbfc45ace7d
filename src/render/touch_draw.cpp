// The aim finger covers the crosshair drawn under it, so a wider ring is
// drawn round the fingertip: it shows where the Round is steered while the
// finger hides the point itself.
#include "render/touch_draw.h"

#include "render/layers.h"
#include "render/palette.h"

namespace {

constexpr Color kButtonFill = {12, 18, 34, 170};
constexpr Color kButtonHeld = {80, 240, 255, 90};
constexpr Color kButtonEdge = {116, 137, 164, 200};
constexpr float kButtonEdgeThick = 2.0f;  // px
constexpr float kLabelSize = 14.0f, kLabelSpacing = 2.0f;
constexpr float kPauseLabelSize = 24.0f;

constexpr Color kStickRing = {197, 210, 229, 90};
constexpr Color kStickKnob = {197, 210, 229, 120};
constexpr float kKnobRadius = 24.0f;  // px

constexpr float kFingerRingRadius = 58.0f;  // px: wider than a fingertip on a phone
constexpr float kFingerTickIn = 58.0f, kFingerTickOut = 72.0f, kFingerTickThick = 2.0f;
constexpr Vector2 kTickDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool held(const TouchMemory& touch, TouchRole role) {
    for (int i = 0; i < touch.count; ++i) {
        if (touch.fingers[i].role == role) return true;
    }
    return false;
}

const char* labelOf(const TouchButton& button, const World& world) {
    if (button.role == TouchRole::Shake) return world.reduceShake ? "SHAKE: REDUCED" : "SHAKE: FULL";
    return button.label;
}

void drawButton(const TouchButton& button, const World& world, bool down) {
    DrawRectangleRec(button.area, down ? kButtonHeld : kButtonFill);
    DrawRectangleLinesEx(button.area, kButtonEdgeThick, kButtonEdge);
    const char* label = labelOf(button, world);
    const float size = button.role == TouchRole::Pause ? kPauseLabelSize : kLabelSize;
    const Font font = GetFontDefault();
    const Vector2 extent = MeasureTextEx(font, label, size, kLabelSpacing);
    const Vector2 at = {button.area.x + 0.5f * (button.area.width - extent.x),
                        button.area.y + 0.5f * (button.area.height - extent.y)};
    DrawTextEx(font, label, at, size, kLabelSpacing, kCounterGrey);
}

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
    if (device != InputDevice::Touch) return;
    for (int i = 0; i < kTouchButtonCount; ++i) {
        const TouchButton& button = kTouchButtons[i];
        if (button.mode == world.mode) drawButton(button, world, held(touch, button.role));
    }
    if (world.mode != GameMode::Playing) return;
    if (const Finger* stick = stickFinger(touch)) drawStick(*stick);
    if (const Finger* aim = aimFinger(touch)) drawFingerRing(world, aim->pos);
}

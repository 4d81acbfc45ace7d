// The controller mapping. The right stick aims by direction, not by position:
// its aim point is placed afresh every frame at a fixed reach from whatever
// the aim turns about (the Round in flight, the body while housed), so the
// fixed step, which steers towards a point, steers the way the stick points.
#include "game/pad_input.h"

#include <cmath>

#include "game/frame.h"
#include "game/run_phase.h"
#include "round/sweep.h"

namespace {

constexpr float kDeadZone = 0.2f;       // stick deflection, 0..1
constexpr float kHalfTilt = 0.5f;       // deflection that reads half
constexpr float kTriggerPress = 0.5f;   // trigger travel, 0..1
constexpr float kTriggerRelease = 0.4f;
constexpr float kAimReach = 240.0f;     // px from the Round or the body
// The stick's crosshair stays this far inside the 1280 x 720 drawing; the aim
// keeps its direction and only comes nearer.
constexpr Rectangle kAimBounds = {24.0f, 24.0f, 1232.0f, 672.0f};

float length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vector2 along(Vector2 from, Vector2 dir, float reach) {
    return {from.x + dir.x * reach, from.y + dir.y * reach};
}

// The largest reach up to kAimReach that keeps from + dir * reach in bounds;
// from lies inside them.
float reachInside(Vector2 from, Vector2 dir) {
    float reach = kAimReach;
    const float lo[2] = {kAimBounds.x, kAimBounds.y};
    const float hi[2] = {kAimBounds.x + kAimBounds.width, kAimBounds.y + kAimBounds.height};
    const float p[2] = {from.x, from.y};
    const float d[2] = {dir.x, dir.y};
    for (int i = 0; i < 2; ++i) {
        if (d[i] > 0.0f) reach = std::fmin(reach, (hi[i] - p[i]) / d[i]);
        if (d[i] < 0.0f) reach = std::fmin(reach, (lo[i] - p[i]) / d[i]);
    }
    return reach > 0.0f ? reach : 0.0f;
}

bool anyPressed(const PadKeys& pad) {
    for (bool pressed : pad.pressed) {
        if (pressed) return true;
    }
    return false;
}

Vector2 rightStick(const PadKeys& pad) {
    return stickWithDeadZone({pad.axis[GAMEPAD_AXIS_RIGHT_X], pad.axis[GAMEPAD_AXIS_RIGHT_Y]});
}

}  // namespace

Vector2 stickWithDeadZone(Vector2 raw) {
    const float r = length(raw);
    if (r <= kDeadZone) return {0.0f, 0.0f};
    const float read = r < kHalfTilt ? 0.5f * (r - kDeadZone) / (kHalfTilt - kDeadZone)
                                     : 0.5f + 0.5f * (r - kHalfTilt) / (1.0f - kHalfTilt);
    const float scale = (read < 1.0f ? read : 1.0f) / r;
    return {raw.x * scale, raw.y * scale};
}

bool triggerHeld(float axis, bool wasHeld) {
    const float travel = 0.5f * (axis + 1.0f);
    return travel >= (wasHeld ? kTriggerRelease : kTriggerPress);
}

bool mouseMovedSince(const PadMemory& memory, Vector2 mouse) {
    return memory.mouseKnown && (mouse.x != memory.lastMouse.x || mouse.y != memory.lastMouse.y);
}

FrameKeys withPadKeys(const FrameKeys& keys, GameMode mode, PadMemory& memory) {
    FrameKeys all = keys;
    const bool mouseMoved = mouseMovedSince(memory, keys.mouse);
    memory.mouseKnown = true;
    memory.lastMouse = keys.mouse;

    const PadKeys& pad = keys.pad;
    if (!pad.present) {
        memory.leftTriggerHeld = false;
        memory.rightTriggerHeld = false;
        memory.placesCrosshair = false;
        return all;
    }
    const bool leftTrigger = triggerHeld(pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER], memory.leftTriggerHeld);
    const bool rightTrigger = triggerHeld(pad.axis[GAMEPAD_AXIS_RIGHT_TRIGGER], memory.rightTriggerHeld);
    const bool rightTriggerPulled = rightTrigger && !memory.rightTriggerHeld;
    const bool leftTriggerPulled = leftTrigger && !memory.leftTriggerHeld;
    memory.leftTriggerHeld = leftTrigger;
    memory.rightTriggerHeld = rightTrigger;

    const Vector2 stick = rightStick(pad);
    if (anyPressed(pad) || leftTriggerPulled || rightTriggerPulled || stick.x != 0.0f || stick.y != 0.0f) {
        memory.placesCrosshair = true;
    } else if (mouseMoved) {
        memory.placesCrosshair = false;
    }

    const bool start = pad.pressed[GAMEPAD_BUTTON_MIDDLE_RIGHT];
    all.enterPressed |= start && betweenRuns(mode);
    all.escapePressed |= start && !betweenRuns(mode);
    all.leftPressed |= pad.pressed[GAMEPAD_BUTTON_RIGHT_FACE_DOWN];
    all.spacePressed |= pad.pressed[GAMEPAD_BUTTON_RIGHT_TRIGGER_1] || rightTriggerPulled;
    all.rPressed |= pad.pressed[GAMEPAD_BUTTON_MIDDLE_LEFT];
    all.f1Pressed |= pad.pressed[GAMEPAD_BUTTON_RIGHT_FACE_UP];
    all.rightDown |= pad.down[GAMEPAD_BUTTON_LEFT_TRIGGER_1] || leftTrigger;
    all.wDown |= pad.down[GAMEPAD_BUTTON_LEFT_FACE_UP];
    all.aDown |= pad.down[GAMEPAD_BUTTON_LEFT_FACE_LEFT];
    all.sDown |= pad.down[GAMEPAD_BUTTON_LEFT_FACE_DOWN];
    all.dDown |= pad.down[GAMEPAD_BUTTON_LEFT_FACE_RIGHT];
    return all;
}

bool padActed(const PadKeys& pad) {
    if (!pad.present) return false;
    const Vector2 left = padMove(pad);
    const Vector2 right = rightStick(pad);
    return anyPressed(pad) || left.x != 0.0f || left.y != 0.0f || right.x != 0.0f ||
           right.y != 0.0f || triggerHeld(pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER], false) ||
           triggerHeld(pad.axis[GAMEPAD_AXIS_RIGHT_TRIGGER], false);
}

Vector2 padMove(const PadKeys& pad) {
    if (!pad.present) return {0.0f, 0.0f};
    return stickWithDeadZone({pad.axis[GAMEPAD_AXIS_LEFT_X], pad.axis[GAMEPAD_AXIS_LEFT_Y]});
}

Vector2 aimPoint(const World& world, const FrameKeys& keys, PadMemory& memory) {
    if (!memory.placesCrosshair) {
        memory.keepingAim = false;
        return keys.mouse;
    }
    return stickAimPoint(world, rightStick(keys.pad), memory);
}

Vector2 stickAimPoint(const World& world, Vector2 stick, PadMemory& memory) {
    const Round& round = world.round;
    const Vector2 from = round.inFlight ? round.pos : world.body.pos;
    const Vector2 none = {0.0f, 0.0f};
    Vector2 dir = normalizeOr(stick, none);
    const bool tilted = dir.x != none.x || dir.y != none.y;
    if (round.inFlight || world.mode != GameMode::Playing) {
        memory.keepingAim = false;
        if (!tilted) dir = round.inFlight ? normalizeOr(round.vel, world.body.aim) : world.body.aim;
    } else if (tilted) {
        memory.keepingAim = true;
        memory.keptAim = dir;
    } else {
        // Kept rather than read back from the body each frame: the step turns
        // the body's aim towards the point after the body has walked, so
        // reading it back would let a walk slowly turn the aim.
        if (!memory.keepingAim) {
            memory.keepingAim = true;
            memory.keptAim = world.body.aim;
        }
        dir = memory.keptAim;
    }
    return along(from, dir, reachInside(from, dir));
}

// The controller mapping. The right stick aims by direction, not by position:
// its aim point is placed afresh every frame at a fixed reach from whatever
// the aim turns about (the Round in flight, the body while housed), so the
// fixed step, which steers towards a point, steers the way the stick points.
#include "input/pad_input.h"

#include <cmath>

#include "game/drawing_size.h"
#include "game/vector_math.h"
#include "round/sweep.h"

namespace {

constexpr float kDeadZone = 0.2f;       // stick deflection, 0..1
constexpr float kHalfTilt = 0.5f;       // deflection that reads half
constexpr float kTriggerPress = 0.5f;   // trigger travel, 0..1
constexpr float kTriggerRelease = 0.4f;
constexpr float kAimReach = 240.0f;     // px from the Round or the body
// The stick's crosshair stays this far inside the drawing; the aim keeps its
// direction and only comes nearer.
constexpr float kAimInset = 24.0f;  // px
constexpr Rectangle kAimBounds = {kAimInset, kAimInset, kDrawingWidth - 2.0f * kAimInset,
                                  kDrawingHeight - 2.0f * kAimInset};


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
    const float r = vLength(raw);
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

void addPadActions(Actions& actions, const PadKeys& pad, GameMode mode, bool mouseMoved,
                   PadMemory& memory) {
    if (!pad.present) {
        memory = PadMemory{};
        return;
    }
    bool pulled = false;
    for (const TriggerBinding& t : kTriggerBindings) {
        const bool wasHeld = memory.triggerHeld[t.axis];
        const bool held = triggerHeld(pad.axis[t.axis], wasHeld);
        memory.triggerHeld[t.axis] = held;
        pulled = pulled || (held && !wasHeld);
        if (isHeld(t.action) ? held : held && !wasHeld) act(actions, t.action);
    }
    for (const PadBinding& b : kPadBindings) {
        if (!answersIn(b.when, mode)) continue;
        if (isHeld(b.action) ? pad.down[b.button] : pad.pressed[b.button]) act(actions, b.action);
    }

    const Vector2 stick = rightStick(pad);
    if (anyPressed(pad) || pulled || stick.x != 0.0f || stick.y != 0.0f) {
        memory.placesCrosshair = true;
    } else if (mouseMoved) {
        memory.placesCrosshair = false;
    }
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

Vector2 aimPoint(const World& world, Vector2 pointer, const PadKeys& pad, const PadMemory& memory,
                 AimMemory& aim) {
    if (!memory.placesCrosshair) {
        aim.keeping = false;
        return pointer;
    }
    return stickAimPoint(world, rightStick(pad), aim);
}

Vector2 stickAimPoint(const World& world, Vector2 stick, AimMemory& aim) {
    const Round& round = world.round;
    const Vector2 from = round.inFlight ? round.pos : world.body.pos;
    const Vector2 none = {0.0f, 0.0f};
    Vector2 dir = normalizeOr(stick, none);
    const bool tilted = dir.x != none.x || dir.y != none.y;
    if (round.inFlight || world.mode != GameMode::Playing) {
        aim.keeping = false;
        if (!tilted) dir = round.inFlight ? normalizeOr(round.vel, world.body.aim) : world.body.aim;
    } else if (tilted) {
        aim.keeping = true;
        aim.kept = dir;
    } else {
        // Kept rather than read back from the body each frame: the step turns
        // the body's aim towards the point after the body has walked, so
        // reading it back would let a walk slowly turn the aim.
        if (!aim.keeping) {
            aim.keeping = true;
            aim.kept = world.body.aim;
        }
        dir = aim.kept;
    }
    return along(from, dir, reachInside(from, dir));
}

// The touch mapping. A finger's role is fixed when it lands, so a thumb that
// slides from the stick's side into the arena keeps walking, and a third
// finger or a palm takes no role a finger already has: it changes nothing.
// The one role decided later is the thumb's on the stick's side: a short
// touch that barely moves is a tap there too, and launches when it lifts;
// held or slid, it is the stick from where it landed.
// While the Round flies the body cannot walk, so a thumb landing then holds
// focus: the left thumb is free for it while the right one steers.
#include "game/touch_input.h"

#include <cmath>

#include "game/frame.h"
#include "game/pad_input.h"

// The buttons keep clear of the HUD's text: pause beside the score, focus
// beside the prompt in the band under the arena, the pause panel's three in
// the row where its key line stands for the keyboard.
const TouchButton kTouchButtons[] = {
    {TouchRole::Pause, GameMode::Playing, {1212.0f, 28.0f, 60.0f, 60.0f}, "II"},
    {TouchRole::Focus, GameMode::Playing, {1124.0f, 655.0f, 148.0f, 62.0f}, "FOCUS"},
    {TouchRole::Resume, GameMode::Paused, {385.0f, 462.0f, 160.0f, 62.0f}, "RESUME"},
    {TouchRole::Restart, GameMode::Paused, {560.0f, 462.0f, 160.0f, 62.0f}, "RESTART"},
    {TouchRole::Shake, GameMode::Paused, {735.0f, 462.0f, 160.0f, 62.0f}, "SHAKE"},
};
const int kTouchButtonCount = sizeof kTouchButtons / sizeof kTouchButtons[0];

namespace {

constexpr float kButtonSlop = 8.0f;  // px a finger may miss a button by

bool beforeOrAfterRun(GameMode mode) {
    return mode == GameMode::Title || mode == GameMode::Won || mode == GameMode::Lost;
}

const Finger* withRole(const TouchMemory& memory, TouchRole role) {
    for (int i = 0; i < memory.count; ++i) {
        if (memory.fingers[i].role == role) return &memory.fingers[i];
    }
    return nullptr;
}

bool holds(const TouchMemory& memory, TouchRole role) { return withRole(memory, role) != nullptr; }

TouchRole roleFor(Vector2 p, GameMode mode, const World& world, const TouchMemory& memory) {
    if (beforeOrAfterRun(mode)) return TouchRole::Start;
    if (const TouchButton* button = touchButtonAt(p, mode)) {
        return button->role == TouchRole::Focus && holds(memory, TouchRole::Focus) ? TouchRole::Ignored
                                                                                : button->role;
    }
    if (mode != GameMode::Playing) return TouchRole::Ignored;
    if (world.round.inFlight) {
        if (!holds(memory, TouchRole::Aim)) return TouchRole::Aim;
        return holds(memory, TouchRole::Focus) ? TouchRole::Ignored : TouchRole::Focus;
    }
    if (p.x < kStickZoneRight && !holds(memory, TouchRole::Stick) && !holds(memory, TouchRole::Thumb)) {
        return TouchRole::Thumb;
    }
    return holds(memory, TouchRole::Aim) ? TouchRole::Ignored : TouchRole::Aim;
}

// The left click at a point, while the Round is housed in play.
void launchToward(FrameKeys& keys, Vector2 at, GameMode mode, const World& world,
                  TouchMemory& memory) {
    if (mode != GameMode::Playing || world.round.inFlight) return;
    keys.leftPressed = true;
    keys.mouse = at;
    memory.launchAimKept = true;
    memory.launchAim = at;
}

void pressFor(FrameKeys& keys, const Finger& finger, GameMode mode, const World& world,
              TouchMemory& memory) {
    switch (finger.role) {
        case TouchRole::Start: keys.enterPressed = true; break;
        case TouchRole::Pause:
        case TouchRole::Resume: keys.escapePressed = true; break;
        case TouchRole::Restart: keys.rPressed = true; break;
        case TouchRole::Shake: keys.f1Pressed = true; break;
        case TouchRole::Aim: launchToward(keys, finger.pos, mode, world, memory); break;
        default: break;
    }
}

// A thumb still undecided after this frame's move is the stick once it has
// slid or stayed too long for a tap.
void settleThumb(Finger& finger) {
    const float dx = finger.pos.x - finger.anchor.x;
    const float dy = finger.pos.y - finger.anchor.y;
    if (dx * dx + dy * dy > kTapSlop * kTapSlop || finger.held > kTapTime) {
        finger.role = TouchRole::Stick;
    }
}

const TouchPoint* pointWithId(const TouchKeys& touch, int id) {
    for (int i = 0; i < touch.count; ++i) {
        if (touch.points[i].id == id) return &touch.points[i];
    }
    return nullptr;
}

// The finger still on the glass under this identifier, skipping the ones
// marked lifted this frame.
Finger* fingerWithId(TouchMemory& memory, int id, const bool* lifted) {
    for (int i = 0; i < memory.count; ++i) {
        if (memory.fingers[i].id == id && !lifted[i]) return &memory.fingers[i];
    }
    return nullptr;
}

// Keeps the fingers for which keep(finger) holds, in order.
template <typename Keep>
void keepFingers(TouchMemory& memory, Keep keep) {
    int kept = 0;
    for (int i = 0; i < memory.count; ++i) {
        if (keep(memory.fingers[i])) memory.fingers[kept++] = memory.fingers[i];
    }
    memory.count = kept;
}

// The stick's centre trails a thumb that slides past full reach, so turning
// back answers at once instead of first crossing the whole reach.
void dragAnchor(Finger& finger) {
    const float dx = finger.pos.x - finger.anchor.x;
    const float dy = finger.pos.y - finger.anchor.y;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r <= kStickReach) return;
    const float k = kStickReach / r;
    finger.anchor = {finger.pos.x - dx * k, finger.pos.y - dy * k};
}

}  // namespace

const TouchButton* touchButtonAt(Vector2 p, GameMode mode) {
    for (int i = 0; i < kTouchButtonCount; ++i) {
        const TouchButton& b = kTouchButtons[i];
        const Rectangle near = {b.area.x - kButtonSlop, b.area.y - kButtonSlop,
                                b.area.width + 2.0f * kButtonSlop, b.area.height + 2.0f * kButtonSlop};
        if (b.mode == mode && CheckCollisionPointRec(p, near)) return &b;
    }
    return nullptr;
}

TouchFrame addTouchKeys(FrameKeys& keys, const World& world, GameMode mode, TouchMemory& memory,
                        float frameTime) {
    const TouchKeys& touch = keys.touch;
    // A finger the browser took back is gone without a lift.
    keepFingers(memory, [&](const Finger& f) { return pointWithId(touch, f.id) != nullptr; });

    TouchFrame frame = {false, false};
    // Fingers that lifted this frame, by slot: a point listed later under the
    // same identifier is a new finger that landed after the lift.
    bool lifted[kTouchSlots] = {};
    for (int i = 0; i < touch.count && i < kTouchSlots; ++i) {
        const TouchPoint& point = touch.points[i];
        Finger* finger = fingerWithId(memory, point.id, lifted);
        if (finger == nullptr) {
            if (memory.count == kTouchSlots) continue;
            // The role is read from the fingers already down: the slot the new
            // one takes still holds whichever finger lifted from it last.
            const TouchRole role = roleFor(point.pos, mode, world, memory);
            finger = &memory.fingers[memory.count++];
            *finger = Finger{point.id, role, point.pos, point.pos, 0.0f};
            pressFor(keys, *finger, mode, world, memory);
            frame.landed = true;
        } else {
            finger->held += frameTime;
        }
        finger->pos = point.pos;
        if (finger->role == TouchRole::Thumb) settleThumb(*finger);
        if (finger->role == TouchRole::Thumb && point.lifted) {
            launchToward(keys, finger->anchor, mode, world, memory);
            frame.aimed = frame.aimed || keys.leftPressed;
        }
        if (finger->role == TouchRole::Stick) dragAnchor(*finger);
        if (finger->role == TouchRole::Aim) {
            keys.mouse = finger->pos;
            frame.aimed = true;
        }
        if (finger->role == TouchRole::Focus && !point.lifted) keys.rightDown = true;
        if (point.lifted) {
            // Gone for the fingers that land after it in this frame.
            lifted[finger - memory.fingers] = true;
            finger->role = TouchRole::Ignored;
        }
    }
    int kept = 0;
    for (int i = 0; i < memory.count; ++i) {
        if (!lifted[i]) memory.fingers[kept++] = memory.fingers[i];
    }
    memory.count = kept;
    return frame;
}

Vector2 touchAimPoint(const World& world, const FrameKeys& keys, TouchFrame touch,
                      const TouchMemory& memory, PadMemory& pad) {
    if (!touch.aimed && memory.launchAimKept) {
        pad.keepingAim = false;
        return memory.launchAim;
    }
    if (!touch.aimed) return stickAimPoint(world, {0.0f, 0.0f}, pad);
    // The finger placed the aim: a later rest keeps the aim it left, not an older one.
    pad.keepingAim = false;
    return keys.mouse;
}

Vector2 touchMove(const TouchMemory& memory) {
    const Finger* stick = stickFinger(memory);
    if (stick == nullptr) return {0.0f, 0.0f};
    return stickWithDeadZone({(stick->pos.x - stick->anchor.x) / kStickReach,
                              (stick->pos.y - stick->anchor.y) / kStickReach});
}

const Finger* aimFinger(const TouchMemory& memory) { return withRole(memory, TouchRole::Aim); }

const Finger* stickFinger(const TouchMemory& memory) { return withRole(memory, TouchRole::Stick); }

bool touchFocusHeld(const TouchMemory& memory) { return holds(memory, TouchRole::Focus); }

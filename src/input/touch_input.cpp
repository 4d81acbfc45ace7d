// The touch mapping. A finger's role is fixed when it lands, so a thumb that
// slides from the stick's side into the arena keeps walking, and a third
// finger or a palm takes no role a finger already has: it changes nothing.
// The one role decided later is the thumb's on the stick's side: a short
// touch that barely moves is a tap there too, and launches when it lifts;
// held or slid, it is the stick from where it landed.
// While the Round flies the body cannot walk, so a thumb landing then holds
// focus: the left thumb is free for it while the right one steers.
#include "input/touch_input.h"

#include <cmath>

#include "game/drawing_size.h"
#include "game/vector_math.h"
#include "input/pad_input.h"
#include "input/run_phase.h"

namespace {

// The picture at its own size: the buttons keep clear of the HUD's text.
constexpr Rectangle kPauseArea = {1212.0f, 28.0f, 60.0f, 60.0f};
constexpr Rectangle kFocusArea = {1124.0f, 655.0f, 148.0f, 62.0f};
constexpr float kPanelRowY = 462.0f;      // the pause panel's buttons, px
constexpr float kPanelButtonW = 160.0f, kPanelButtonH = 62.0f, kPanelButtonGap = 15.0f;
constexpr float kPictureW = kDrawingWidth, kPictureH = kDrawingHeight;
constexpr float kArenaTop = 112.0f;       // the band above the arena ends here, px
constexpr float kEdgeX = 8.0f, kEdgeY = 3.0f;  // px kept from the picture's edge inside it
constexpr float kBarFocusTall = 1.7f;     // FOCUS in a bar: this many fingertips tall


// The pause panel's three in one row, centred, from top y.
void panelRow(TouchLayout& layout, float y, float w, float h, float gap) {
    const float left = 0.5f * (kPictureW - 3.0f * w - 2.0f * gap);
    for (int i = 0; i < 3; ++i) {
        layout.buttons[2 + i].area = {left + i * (w + gap), y, w, h};
    }
}

constexpr float kButtonSlop = 8.0f;  // px a finger may miss a button by

bool holds(const TouchMemory& memory, TouchRole role) {
    return fingerWithRole(memory, role) != nullptr;
}

TouchRole roleFor(Vector2 p, GameMode mode, const World& world, const TouchMemory& memory) {
    if (betweenRuns(mode)) return TouchRole::Start;
    if (const TouchButton* button = touchButtonAt(memory.layout, p, mode)) {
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

// A launch toward a point, while the Round is housed in play.
bool launchToward(Actions& actions, Vector2 at, GameMode mode, const World& world,
                  TouchMemory& memory) {
    if (mode != GameMode::Playing || world.round.inFlight) return false;
    act(actions, Action::Launch);
    actions.aim = at;
    memory.launchAimKept = true;
    memory.launchAim = at;
    return true;
}

// The table's action for a finger: pressed as it lands, or held while it
// stays.
void actFor(Actions& actions, const Finger& finger, bool landing) {
    for (const TouchBinding& b : kTouchBindings) {
        if (b.role == finger.role && isHeld(b.action) != landing) act(actions, b.action);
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

TouchLayout layoutTouchButtons(TouchScreen screen) {
    TouchLayout layout = {{
        {TouchRole::Pause, GameMode::Playing, kPauseArea, "II"},
        {TouchRole::Focus, GameMode::Playing, kFocusArea, "FOCUS"},
        {TouchRole::Resume, GameMode::Paused, {}, "RESUME"},
        {TouchRole::Restart, GameMode::Paused, {}, "RESTART"},
        {TouchRole::Shake, GameMode::Paused, {}, "SHAKE"},
    }};
    panelRow(layout, kPanelRowY, kPanelButtonW, kPanelButtonH, kPanelButtonGap);
    const float k = screen.unitsPerPixel;
    if (k <= 0.0f || screen.area.width <= 0.0f || screen.area.height <= 0.0f) return layout;
    const float tip = kTouchTargetMin / k;  // a fingertip, game px
    const float gap = kTouchTargetGap / k;
    const float rightBar = screen.area.x + screen.area.width - kPictureW;
    const float topBar = -screen.area.y;
    const float bottomBar = screen.area.y + screen.area.height - kPictureH;
    Rectangle& pause = layout.buttons[0].area;
    Rectangle& focus = layout.buttons[1].area;

    if (rightBar >= tip + 2.0f * gap) {
        // Beside the picture: as wide as the bar allows, II at the top, FOCUS
        // at the bottom under the right thumb.
        const float w = minf(rightBar - 2.0f * gap, 2.0f * tip);
        const float x = kPictureW + 0.5f * (rightBar - w);
        pause = {x, gap, w, maxf(tip, w)};
        const float h = maxf(kBarFocusTall * tip, w);
        focus = {x, kPictureH - gap - h, w, h};
    } else if (topBar >= tip + 2.0f * gap && bottomBar >= tip + 2.0f * gap) {
        // Above and below the picture (upright).
        const float side = maxf(kPauseArea.width, tip);
        pause = {kPictureW - gap - side, -gap - side, side, side};
        const float w = maxf(kFocusArea.width, 2.0f * tip);
        const float h = minf(bottomBar - 2.0f * gap, kBarFocusTall * tip);
        focus = {kPictureW - gap - w, kPictureH + gap, w, h};
    } else {
        // Inside the picture, grown to a fingertip: II in the band above the
        // arena, FOCUS in the corner under it.
        const float side = maxf(kPauseArea.width, tip);
        pause = {kPictureW - kEdgeX - side, maxf(kEdgeY, minf(kPauseArea.y, kArenaTop - gap - side)),
                 side, side};
        const float w = maxf(kFocusArea.width, tip);
        const float h = maxf(kFocusArea.height, tip);
        focus = {kPictureW - kEdgeX - w, kPictureH - kEdgeY - h, w, h};
    }
    // The pause panel's row: below the picture when there is room, else in
    // the panel, grown to a fingertip.
    const float h = maxf(kPanelButtonH, tip);
    const float w = maxf(kPanelButtonW, tip);
    if (bottomBar >= h + 2.0f * gap) {
        const float wide = minf((kPictureW - 2.0f * gap) / 3.0f, maxf(w, 1.5f * tip));
        panelRow(layout, kPictureH + gap, wide, minf(bottomBar - 2.0f * gap, 1.2f * h),
                 maxf(kPanelButtonGap, gap));
    } else {
        panelRow(layout, kPanelRowY, w, h, maxf(kPanelButtonGap, gap));
    }
    return layout;
}

const TouchButton* touchButtonAt(const TouchLayout& layout, Vector2 p, GameMode mode) {
    for (int i = 0; i < kTouchButtonCount; ++i) {
        const TouchButton& b = layout.buttons[i];
        const Rectangle near = {b.area.x - kButtonSlop, b.area.y - kButtonSlop,
                                b.area.width + 2.0f * kButtonSlop, b.area.height + 2.0f * kButtonSlop};
        if (b.mode == mode && CheckCollisionPointRec(p, near)) return &b;
    }
    return nullptr;
}

TouchFrame addTouchActions(Actions& actions, const TouchKeys& touch, const World& world,
                           GameMode mode, TouchMemory& memory, float frameTime) {
    memory.layout = layoutTouchButtons(touch.screen);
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
            actFor(actions, *finger, true);
            if (role == TouchRole::Aim) launchToward(actions, point.pos, mode, world, memory);
            frame.landed = true;
        } else {
            finger->held += frameTime;
        }
        finger->pos = point.pos;
        if (finger->role == TouchRole::Thumb) settleThumb(*finger);
        if (finger->role == TouchRole::Thumb && point.lifted) {
            frame.aimed = launchToward(actions, finger->anchor, mode, world, memory) || frame.aimed;
        }
        if (finger->role == TouchRole::Stick) dragAnchor(*finger);
        if (finger->role == TouchRole::Aim) {
            actions.aim = finger->pos;
            frame.aimed = true;
        }
        if (!point.lifted) actFor(actions, *finger, false);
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

Vector2 touchAimPoint(const World& world, Vector2 pointer, TouchFrame touch,
                      const TouchMemory& memory, AimMemory& aim) {
    if (!touch.aimed && memory.launchAimKept) {
        aim.keeping = false;
        return memory.launchAim;
    }
    if (!touch.aimed) return stickAimPoint(world, {0.0f, 0.0f}, aim);
    // The finger placed the aim: a later rest keeps the aim it left, not an older one.
    aim.keeping = false;
    return pointer;
}

Vector2 touchMove(const TouchMemory& memory) {
    const Finger* stick = fingerWithRole(memory, TouchRole::Stick);
    if (stick == nullptr) return {0.0f, 0.0f};
    return stickWithDeadZone({(stick->pos.x - stick->anchor.x) / kStickReach,
                              (stick->pos.y - stick->anchor.y) / kStickReach});
}

const Finger* fingerWithRole(const TouchMemory& memory, TouchRole role) {
    for (int i = 0; i < memory.count; ++i) {
        if (memory.fingers[i].role == role) return &memory.fingers[i];
    }
    return nullptr;
}

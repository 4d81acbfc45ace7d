// What the player does, whatever the device: the frame logic works on these,
// never on key or button names. Each device turns its own input into actions
// through a table in its file (keyboard_input, pad_input, touch_input), so a
// new binding is one row there and a new gesture one action here.
#pragma once

#include "game/world.h"

enum class Action : unsigned char {
    Start,        // starts a run from the title or an end panel
    Pause,        // pauses a run under way, or resumes a paused one
    Restart,      // starts the run again, from play or the pause panel
    ToggleShake,  // full or reduced screen shake
    Launch,       // fires the Round toward the aim point
    Focus,        // held: focus time
    WalkUp,       // held: the body walks, one way each
    WalkLeft,
    WalkDown,
    WalkRight,
};

constexpr int kActionCount = static_cast<int>(Action::WalkRight) + 1;

// Held actions last as long as their key, button or finger is down; the
// others happen once, on the press.
constexpr bool isHeld(Action action) {
    return action == Action::Focus || action == Action::WalkUp || action == Action::WalkLeft ||
           action == Action::WalkDown || action == Action::WalkRight;
}

// One frame's actions from every device together.
struct Actions {
    bool on[kActionCount];  // pressed this frame, or held for held actions
    // Where the aim point is, before the controller's stick or touch's
    // resting aim take it: the mouse, or the finger that aims.
    Vector2 aim;
};

inline bool did(const Actions& actions, Action action) {
    return actions.on[static_cast<int>(action)];
}

inline void act(Actions& actions, Action action) { actions.on[static_cast<int>(action)] = true; }

inline bool anyAction(const Actions& actions) {
    for (bool on : actions.on) {
        if (on) return true;
    }
    return false;
}

/*
 * Turns sampled keys and mouse buttons into actions through the two binding tables, and compares
 * the mouse's position with the last one.
 */
#include "input/keyboard_input.h"

namespace {

// Every bound code must fit the sampled arrays.
constexpr bool keysFit() {
    for (const KeyBinding& b : kKeyBindings) {
        if (b.key < 0 || b.key >= kKeyCount) return false;
    }
    for (const MouseBinding& b : kMouseBindings) {
        if (b.button < 0 || b.button >= kMouseButtonsRead) return false;
    }
    return true;
}
// Checked at compile time, so the loops below index without a range test.
static_assert(keysFit(), "a bound key or button is out of KeyboardKeys");

}  // namespace

bool mouseMoved(MouseMemory& memory, Vector2 mouse) {
    const bool moved = memory.known && (mouse.x != memory.last.x || mouse.y != memory.last.y);
    memory.known = true;
    memory.last = mouse;
    return moved;
}

bool addKeyboardActions(Actions& actions, const KeyboardKeys& keys) {
    bool acted = false;
    for (const KeyBinding& b : kKeyBindings) {
        // Holding W walks on every frame, while holding SPACE launches only on the press.
        if (isHeld(b.action) ? keys.down[b.key] : keys.pressed[b.key]) {
            act(actions, b.action);
            acted = true;
        }
    }
    for (const MouseBinding& b : kMouseBindings) {
        // A button may have several rows: one left click sets both Start and Launch.
        if (isHeld(b.action) ? keys.buttonDown[b.button] : keys.buttonPressed[b.button]) {
            act(actions, b.action);
            acted = true;
        }
    }
    return acted;
}

// The keys a player presses to give the step an InputFrame: WASD for the
// walk, SPACE for the launch, the right button for focus.
#pragma once

#include "game/frame.h"
#include "game/input_frame.h"

inline FrameKeys keysFor(const InputFrame& in) {
    FrameKeys keys = {};
    keys.keyboard.down[KEY_D] = in.move.x > 0.0f;
    keys.keyboard.down[KEY_A] = in.move.x < 0.0f;
    keys.keyboard.down[KEY_S] = in.move.y > 0.0f;
    keys.keyboard.down[KEY_W] = in.move.y < 0.0f;
    keys.mouse = in.mouse;
    keys.keyboard.pressed[KEY_SPACE] = in.launchPressed;
    keys.keyboard.buttonDown[MOUSE_BUTTON_RIGHT] = in.focusHeld;
    return keys;
}

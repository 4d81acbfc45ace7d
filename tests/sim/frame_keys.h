// Scripted keys for runFrame.
#pragma once

#include <vector>

#include "game/frame.h"

// Builds the input snapshot that runFrame takes for one frame. A press sets both the pressed and
// the down flag, as on the frame a key goes down, while a hold sets down alone; keysOf turns a
// list of Key values into such a snapshot.
enum class Key { Enter, Left, Space, R, F1, Esc, W, A, S, D, Right, Suspend };

inline void pressKey(FrameKeys& k, int key) {
    k.keyboard.pressed[key] = true;
    k.keyboard.down[key] = true;
}

inline void holdKey(FrameKeys& k, int key) { k.keyboard.down[key] = true; }

inline void pressButton(FrameKeys& k, int button) {
    k.keyboard.buttonPressed[button] = true;
    k.keyboard.buttonDown[button] = true;
}

inline void holdButton(FrameKeys& k, int button) { k.keyboard.buttonDown[button] = true; }

// Starts from a zeroed snapshot, so whatever is not listed is up and no controller is present.
// Walking keys and the right button are held, the others are new presses.
inline FrameKeys keysOf(const std::vector<Key>& pressed, Vector2 mouse = {900.0f, 365.0f}) {
    FrameKeys k = {};
    for (Key key : pressed) {
        switch (key) {
            case Key::Enter: pressKey(k, KEY_ENTER); break;
            case Key::Left: pressButton(k, MOUSE_BUTTON_LEFT); break;
            case Key::Space: pressKey(k, KEY_SPACE); break;
            case Key::R: pressKey(k, KEY_R); break;
            case Key::F1: pressKey(k, KEY_F1); break;
            case Key::Esc: pressKey(k, KEY_ESCAPE); break;
            case Key::W: holdKey(k, KEY_W); break;
            case Key::A: holdKey(k, KEY_A); break;
            case Key::S: holdKey(k, KEY_S); break;
            case Key::D: holdKey(k, KEY_D); break;
            case Key::Right: holdButton(k, MOUSE_BUTTON_RIGHT); break;
            case Key::Suspend: k.suspend = true; break;
        }
    }
    k.mouse = mouse;
    return k;
}

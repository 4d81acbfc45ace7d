// Scripted keys for runFrame.
#pragma once

#include <vector>

#include "game/frame.h"

enum class Key { Enter, Left, Space, R, F1, Esc, W, A, S, D, Right, Suspend };

inline FrameKeys keysOf(const std::vector<Key>& pressed, Vector2 mouse = {900.0f, 365.0f}) {
    FrameKeys k = {};
    for (Key key : pressed) {
        switch (key) {
            case Key::Enter: k.enterPressed = true; break;
            case Key::Left: k.leftPressed = true; break;
            case Key::Space: k.spacePressed = true; break;
            case Key::R: k.rPressed = true; break;
            case Key::F1: k.f1Pressed = true; break;
            case Key::Esc: k.escapePressed = true; break;
            case Key::W: k.wDown = true; break;
            case Key::A: k.aDown = true; break;
            case Key::S: k.sDown = true; break;
            case Key::D: k.dDown = true; break;
            case Key::Right: k.rightDown = true; break;
            case Key::Suspend: k.suspend = true; break;
        }
    }
    k.mouse = mouse;
    return k;
}

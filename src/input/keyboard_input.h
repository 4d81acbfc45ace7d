// The keyboard's and the mouse's share of a frame's input: the keys and
// buttons the game reads, by code, and the table that turns them into
// actions. runFrame calls these once per frame; play samples the keys the
// table names from the platform layer, and tests set them by hand.
#pragma once

#include "input/actions.h"

constexpr int kKeyCount = 512;        // key codes, raylib's numbering, run below this
constexpr int kMouseButtonsRead = 3;  // left, right, middle

// The keys and mouse buttons as sampled this frame, by code.
struct KeyboardKeys {
    bool pressed[kKeyCount];
    bool down[kKeyCount];
    bool buttonPressed[kMouseButtonsRead];  // by MouseButton
    bool buttonDown[kMouseButtonsRead];
};

struct KeyBinding {
    int key;
    Action action;
};

struct MouseBinding {
    int button;
    Action action;
};

// The left click starts a run between runs and launches within one; the
// keypad's ENTER is ENTER.
constexpr KeyBinding kKeyBindings[] = {
    {KEY_ENTER, Action::Start},     {KEY_KP_ENTER, Action::Start}, {KEY_ESCAPE, Action::Pause},
    {KEY_R, Action::Restart},       {KEY_F1, Action::ToggleShake}, {KEY_SPACE, Action::Launch},
    {KEY_W, Action::WalkUp},        {KEY_A, Action::WalkLeft},     {KEY_S, Action::WalkDown},
    {KEY_D, Action::WalkRight},
};

constexpr MouseBinding kMouseBindings[] = {
    {MOUSE_BUTTON_LEFT, Action::Start},
    {MOUSE_BUTTON_LEFT, Action::Launch},
    {MOUSE_BUTTON_RIGHT, Action::Focus},
};

struct MouseMemory {
    bool known;
    Vector2 last;  // game pixels, last frame
};

// Whether the mouse stands elsewhere than it did last frame (never on the
// first frame, when there is no last position to compare with), then
// remembers where it stands.
bool mouseMoved(MouseMemory& memory, Vector2 mouse);

// The keys' and buttons' actions added to `actions`; true when any key or
// button of the tables acted.
bool addKeyboardActions(Actions& actions, const KeyboardKeys& keys);

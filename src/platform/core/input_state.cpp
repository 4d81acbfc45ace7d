/*
 * Keeps one shared table of held keys and buttons, with separate latches for presses. Events set
 * both through inputKey and inputButton, the Is functions only read, and inputClearPressed drops
 * the latches without touching what is held. Codes out of range are dropped on the way in and read
 * as false on the way out.
 */
#include "platform/core/input_state.h"

#include <cstring>

#include "platform/platform.h"

namespace {

struct InputState {
    bool keyDown[kKeyCodeCount];
    bool keyPressed[kKeyCodeCount];
    bool keyPressedWithAlt[kKeyCodeCount];  // Alt was down when the key went down
    bool buttonDown[kMouseButtonCount];
    bool buttonPressed[kMouseButtonCount];
};

InputState input = {};

// Key 0 is refused, while button 0 is a real button.
bool isKey(int key) { return key > 0 && key < kKeyCodeCount; }
bool isButton(int button) { return button >= 0 && button < kMouseButtonCount; }

}  // namespace

void inputKey(int key, bool down) {
    if (!isKey(key)) return;
    input.keyDown[key] = down;
    if (!down) return;
    input.keyPressed[key] = true;
    // Reads keyDown after this key has been stored, so an Alt key going down counts as pressed
    // with Alt itself.
    if (input.keyDown[KEY_LEFT_ALT] || input.keyDown[KEY_RIGHT_ALT]) input.keyPressedWithAlt[key] = true;
}

void inputButton(int button, bool down) {
    if (!isButton(button)) return;
    input.buttonDown[button] = down;
    if (down) input.buttonPressed[button] = true;
}

void inputClearPressed() {
    std::memset(input.keyPressed, 0, sizeof input.keyPressed);
    std::memset(input.keyPressedWithAlt, 0, sizeof input.keyPressedWithAlt);
    std::memset(input.buttonPressed, 0, sizeof input.buttonPressed);
}

void inputReleaseAll() { input = InputState{}; }

bool IsKeyPressed(int key) { return isKey(key) && input.keyPressed[key]; }

bool IsKeyDown(int key) { return isKey(key) && input.keyDown[key]; }

bool IsKeyPressedWithAlt(int key) { return isKey(key) && input.keyPressedWithAlt[key]; }

bool IsMouseButtonPressed(int button) { return isButton(button) && input.buttonPressed[button]; }

bool IsMouseButtonDown(int button) { return isButton(button) && input.buttonDown[button]; }

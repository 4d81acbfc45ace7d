// Controllers through the browser's Gamepad API (Emscripten's html5
// functions). Only pads the browser reports in its "standard" mapping are
// used: there, button and axis numbers name the same places on every pad,
// which map one to one onto the layer's.
//
// The API is polled, not evented: the browser is sampled once per frame and
// a press is a button down now that was up at the last sample. The browser
// keeps a pad's index while it stays connected; the layer still numbers pads
// itself, so that its rule holds here as on the desktop: a number freed in one
// sample is not given again before the next.
#include <emscripten/html5.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/web/gamepad_web.h"

namespace {

constexpr int kPadCount = 4;
constexpr int kButtonCount = GAMEPAD_BUTTON_RIGHT_THUMB + 1;
constexpr int kBrowserButtons = 17;  // the standard mapping's buttons
constexpr int kLeftTriggerButton = 6;
constexpr int kRightTriggerButton = 7;
constexpr int kStickAxes = 4;  // left x, left y, right x, right y: the layer's 0..3

// The standard mapping's buttons, in the browser's order, as the layer's
// numbers; the triggers (6, 7) are read as axes.
constexpr int kButtonFromBrowser[kBrowserButtons] = {
    GAMEPAD_BUTTON_RIGHT_FACE_DOWN,   // A, cross
    GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,  // B, circle
    GAMEPAD_BUTTON_RIGHT_FACE_LEFT,   // X, square
    GAMEPAD_BUTTON_RIGHT_FACE_UP,     // Y, triangle
    GAMEPAD_BUTTON_LEFT_TRIGGER_1,    // left shoulder
    GAMEPAD_BUTTON_RIGHT_TRIGGER_1,   // right shoulder
    GAMEPAD_BUTTON_UNKNOWN,           // left trigger
    GAMEPAD_BUTTON_UNKNOWN,           // right trigger
    GAMEPAD_BUTTON_MIDDLE_LEFT,       // BACK, SELECT
    GAMEPAD_BUTTON_MIDDLE_RIGHT,      // START
    GAMEPAD_BUTTON_LEFT_THUMB,
    GAMEPAD_BUTTON_RIGHT_THUMB,
    GAMEPAD_BUTTON_LEFT_FACE_UP,
    GAMEPAD_BUTTON_LEFT_FACE_DOWN,
    GAMEPAD_BUTTON_LEFT_FACE_LEFT,
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
    GAMEPAD_BUTTON_MIDDLE,            // the guide button
};

struct PadSlot {
    bool open = false;
    long browserIndex = -1;
    char id[sizeof EmscriptenGamepadEvent::id] = {};
    bool freedThisPoll = false;
    bool down[kButtonCount] = {};
    bool pressed[kButtonCount] = {};
    float axis[GAMEPAD_AXIS_RIGHT_TRIGGER + 1] = {};
};

PadSlot pads[kPadCount];
bool unsupportedLogged = false;

bool isStandard(const EmscriptenGamepadEvent& e) {
    return e.connected && std::strcmp(e.mapping, "standard") == 0;
}

bool read(long browserIndex, EmscriptenGamepadEvent& e) {
    return emscripten_get_gamepad_status(static_cast<int>(browserIndex), &e) ==
               EMSCRIPTEN_RESULT_SUCCESS &&
           isStandard(e);
}

void fill(PadSlot& pad, const EmscriptenGamepadEvent& e) {
    bool now[kButtonCount] = {};
    for (int b = 0; b < kBrowserButtons && b < e.numButtons; ++b) {
        if (kButtonFromBrowser[b] != GAMEPAD_BUTTON_UNKNOWN && e.digitalButton[b]) {
            now[kButtonFromBrowser[b]] = true;
        }
    }
    for (int b = 0; b < kButtonCount; ++b) {
        pad.pressed[b] = now[b] && !pad.down[b];
        pad.down[b] = now[b];
    }
    for (int a = 0; a < kStickAxes; ++a) {
        pad.axis[a] = a < e.numAxes ? static_cast<float>(e.axis[a]) : 0.0f;
    }
    // The browser's triggers run 0 (rest) .. 1; the layer's -1 .. 1.
    auto trigger = [&e](int b) {
        return b < e.numButtons ? 2.0f * static_cast<float>(e.analogButton[b]) - 1.0f : -1.0f;
    };
    pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER] = trigger(kLeftTriggerButton);
    pad.axis[GAMEPAD_AXIS_RIGHT_TRIGGER] = trigger(kRightTriggerButton);
}

bool taken(long browserIndex) {
    for (const PadSlot& pad : pads) {
        if (pad.open && pad.browserIndex == browserIndex) return true;
    }
    return false;
}

void openPad(const EmscriptenGamepadEvent& e) {
    for (int n = 0; n < kPadCount; ++n) {
        PadSlot& pad = pads[n];
        if (pad.open || pad.freedThisPoll) continue;
        pad = PadSlot{};
        pad.open = true;
        pad.browserIndex = e.index;
        std::strncpy(pad.id, e.id, sizeof pad.id - 1);
        // Buttons held as it arrives are not presses.
        fill(pad, e);
        std::memset(pad.pressed, 0, sizeof pad.pressed);
        TraceLog(LOG_INFO, "GAMEPAD: %d is \"%s\"", n, pad.id);
        return;
    }
}

const PadSlot* available(int gamepad) {
    if (gamepad < 0 || gamepad >= kPadCount || !pads[gamepad].open) return nullptr;
    return &pads[gamepad];
}

}  // namespace

void resetGamepads() {
    for (PadSlot& pad : pads) pad = PadSlot{};
}

void pollGamepads() {
    for (PadSlot& pad : pads) {
        pad.freedThisPoll = false;
        std::memset(pad.pressed, 0, sizeof pad.pressed);
    }
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    EmscriptenGamepadEvent e = {};
    for (int n = 0; n < kPadCount; ++n) {
        PadSlot& pad = pads[n];
        if (!pad.open) continue;
        // Gone, or another pad in its place since the last sample.
        if (!read(pad.browserIndex, e) || std::strcmp(e.id, pad.id) != 0) {
            TraceLog(LOG_INFO, "GAMEPAD: %d went away", n);
            pad = PadSlot{};
            pad.freedThisPoll = true;
            continue;
        }
        fill(pad, e);
    }
    const int count = emscripten_get_num_gamepads();
    for (long i = 0; i < count; ++i) {
        if (taken(i) || emscripten_get_gamepad_status(static_cast<int>(i), &e) != EMSCRIPTEN_RESULT_SUCCESS ||
            !e.connected) {
            continue;
        }
        if (isStandard(e)) {
            openPad(e);
        } else if (!unsupportedLogged) {
            unsupportedLogged = true;
            TraceLog(LOG_WARNING, "GAMEPAD: \"%s\" has no standard mapping in this browser", e.id);
        }
    }
}

bool IsGamepadAvailable(int gamepad) { return available(gamepad) != nullptr; }

bool IsGamepadButtonPressed(int gamepad, int button) {
    const PadSlot* pad = available(gamepad);
    return pad != nullptr && button >= 0 && button < kButtonCount && pad->pressed[button];
}

bool IsGamepadButtonDown(int gamepad, int button) {
    const PadSlot* pad = available(gamepad);
    return pad != nullptr && button >= 0 && button < kButtonCount && pad->down[button];
}

float GetGamepadAxisMovement(int gamepad, int axis) {
    const PadSlot* pad = available(gamepad);
    if (pad == nullptr || axis < GAMEPAD_AXIS_LEFT_X || axis > GAMEPAD_AXIS_RIGHT_TRIGGER) return 0.0f;
    return pad->axis[axis];
}

// Controllers on SDL2's GameController API: SDL's mapping database turns the
// common pads into one standard layout, which maps one to one onto the
// layer's button and axis numbers.
//
// Controllers come and go through SDL_CONTROLLERDEVICEADDED and REMOVED (SDL
// also sends ADDED for those present when its controller support starts).
// Buttons are latched from the events like the keys; axes are read from SDL's
// state at the moment of the query, which the frame's event drain has brought
// up to date.
#include "platform/sdl/gamepad_sdl.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int kPadCount = 4;
constexpr int kButtonCount = GAMEPAD_BUTTON_RIGHT_THUMB + 1;
constexpr float kAxisRange = 32767.0f;  // SDL's axis values run -32768 .. 32767

struct PadSlot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    bool freedThisPoll = false;  // must read as unavailable for one frame
    bool down[kButtonCount] = {};
    bool pressed[kButtonCount] = {};
};

PadSlot pads[kPadCount];
bool started = false;

// SDL_GameControllerButton, in SDL's order, to the layer's button number.
constexpr int kButtonFromSdl[SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1] = {
    GAMEPAD_BUTTON_RIGHT_FACE_DOWN,   // A
    GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,  // B
    GAMEPAD_BUTTON_RIGHT_FACE_LEFT,   // X
    GAMEPAD_BUTTON_RIGHT_FACE_UP,     // Y
    GAMEPAD_BUTTON_MIDDLE_LEFT,       // BACK
    GAMEPAD_BUTTON_MIDDLE,            // GUIDE
    GAMEPAD_BUTTON_MIDDLE_RIGHT,      // START
    GAMEPAD_BUTTON_LEFT_THUMB,
    GAMEPAD_BUTTON_RIGHT_THUMB,
    GAMEPAD_BUTTON_LEFT_TRIGGER_1,    // left shoulder
    GAMEPAD_BUTTON_RIGHT_TRIGGER_1,   // right shoulder
    GAMEPAD_BUTTON_LEFT_FACE_UP,
    GAMEPAD_BUTTON_LEFT_FACE_DOWN,
    GAMEPAD_BUTTON_LEFT_FACE_LEFT,
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
};

PadSlot* slotOf(SDL_JoystickID id) {
    for (PadSlot& pad : pads) {
        if (pad.controller != nullptr && pad.id == id) return &pad;
    }
    return nullptr;
}

const PadSlot* available(int gamepad) {
    if (gamepad < 0 || gamepad >= kPadCount || pads[gamepad].controller == nullptr) return nullptr;
    return &pads[gamepad];
}

void openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (slotOf(id) != nullptr) return;  // announced twice
    for (int n = 0; n < kPadCount; ++n) {
        PadSlot& pad = pads[n];
        if (pad.controller != nullptr || pad.freedThisPoll) continue;
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (pad.controller == nullptr) {
            TraceLog(LOG_WARNING, "GAMEPAD: could not open a controller (%s)", SDL_GetError());
            return;
        }
        pad.id = id;
        std::memset(pad.down, 0, sizeof pad.down);
        std::memset(pad.pressed, 0, sizeof pad.pressed);
        const char* name = SDL_GameControllerName(pad.controller);
        TraceLog(LOG_INFO, "GAMEPAD: %d is \"%s\"", n, name != nullptr ? name : "");
        return;
    }
}

void closePad(PadSlot& pad) {
    SDL_GameControllerClose(pad.controller);
    pad = PadSlot{};
}

void setButton(const SDL_ControllerButtonEvent& e, bool down) {
    PadSlot* pad = slotOf(e.which);
    if (pad == nullptr || e.button >= SDL_arraysize(kButtonFromSdl)) return;
    const int button = kButtonFromSdl[e.button];
    pad->down[button] = down;
    if (down) pad->pressed[button] = true;
}

}  // namespace

bool openGamepads() {
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        TraceLog(LOG_WARNING, "GAMEPAD: no controller support (%s)", SDL_GetError());
        return false;
    }
    started = true;
    return true;
}

void closeGamepads() {
    if (!started) return;
    for (PadSlot& pad : pads) {
        if (pad.controller != nullptr) closePad(pad);
        pad = PadSlot{};
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

void beginGamepadPoll() {
    for (PadSlot& pad : pads) {
        std::memset(pad.pressed, 0, sizeof pad.pressed);
        pad.freedThisPoll = false;
    }
}

void handleGamepadEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (PadSlot* pad = slotOf(e.cdevice.which)) {
                TraceLog(LOG_INFO, "GAMEPAD: %d went away", static_cast<int>(pad - pads));
                closePad(*pad);
                pad->freedThisPoll = true;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            setButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

int sdlButtonFromGamepad(int button) {
    for (int b = 0; b < static_cast<int>(SDL_arraysize(kButtonFromSdl)); ++b) {
        if (kButtonFromSdl[b] == button) return b;
    }
    return -1;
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

// SDL's triggers run 0 .. 32767 from rest; the layer's run -1 .. 1.
float GetGamepadAxisMovement(int gamepad, int axis) {
    const PadSlot* pad = available(gamepad);
    if (pad == nullptr || axis < GAMEPAD_AXIS_LEFT_X || axis > GAMEPAD_AXIS_RIGHT_TRIGGER) return 0.0f;
    const float v = static_cast<float>(
        SDL_GameControllerGetAxis(pad->controller, static_cast<SDL_GameControllerAxis>(axis)));
    const float unit = v < -kAxisRange ? -1.0f : v / kAxisRange;
    return axis >= GAMEPAD_AXIS_LEFT_TRIGGER ? 2.0f * unit - 1.0f : unit;
}

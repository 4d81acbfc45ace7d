// Controllers on SDL2's GameController API: SDL's mapping database turns the
// common pads into one standard layout, which maps one to one onto the
// layer's button and axis numbers.
//
// Controllers come and go through SDL_CONTROLLERDEVICEADDED and REMOVED (SDL
// also sends ADDED for those present when its controller support starts).
// Buttons are reported from the events as they come; axes are read from SDL's
// state once the frame's events are drained. What the game reads is kept in
// the shared pad state (pad_state.h); this file only samples.
#include "platform/sdl/gamepad_sdl.h"

#include "platform/core/pad_state.h"
#include "platform/platform.h"

namespace {

constexpr float kAxisRange = 32767.0f;  // SDL's axis values run -32768 .. 32767

// The SDL controller behind each of the layer's pad numbers.
struct SdlPad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
};

SdlPad pads[kPadSlotCount];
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

// The layer's number of the controller SDL calls id; -1 when it has none.
int slotOf(SDL_JoystickID id) {
    for (int n = 0; n < kPadSlotCount; ++n) {
        if (pads[n].controller != nullptr && pads[n].id == id) return n;
    }
    return -1;
}

void openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (slotOf(id) >= 0) return;  // announced twice
    const int n = padFreeSlot();
    if (n < 0) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        TraceLog(LOG_WARNING, "GAMEPAD: could not open a controller (%s)", SDL_GetError());
        return;
    }
    pads[n] = SdlPad{controller, id};
    padOpen(n);
    const char* name = SDL_GameControllerName(controller);
    TraceLog(LOG_INFO, "GAMEPAD: %d is \"%s\"", n, name != nullptr ? name : "");
}

void closePad(int n) {
    SDL_GameControllerClose(pads[n].controller);
    pads[n] = SdlPad{};
    padClose(n);
}

void setButton(const SDL_ControllerButtonEvent& e, bool down) {
    const int n = slotOf(e.which);
    if (n < 0 || e.button >= SDL_arraysize(kButtonFromSdl)) return;
    padButton(n, kButtonFromSdl[e.button], down);
}

// SDL's sticks run -32768 .. 32767, its triggers 0 .. 32767 from rest; the
// layer's sticks -1 .. 1, its triggers -1 .. 1 from rest.
float layerAxis(int axis, Sint16 sdlValue) {
    const float unit = static_cast<float>(sdlValue) / kAxisRange;
    return axis >= GAMEPAD_AXIS_LEFT_TRIGGER ? 2.0f * unit - 1.0f : unit;
}

}  // namespace

bool openGamepads() {
    if (started) return true;
    padCloseAll();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        TraceLog(LOG_WARNING, "GAMEPAD: no controller support (%s)", SDL_GetError());
        return false;
    }
    started = true;
    return true;
}

void closeGamepads() {
    if (!started) return;
    for (int n = 0; n < kPadSlotCount; ++n) {
        if (pads[n].controller != nullptr) closePad(n);
    }
    padCloseAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

void beginGamepadPoll() { padBeginFrame(); }

void handleGamepadEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int n = slotOf(e.cdevice.which);
            if (n >= 0) {
                TraceLog(LOG_INFO, "GAMEPAD: %d went away", n);
                closePad(n);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            setButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

void endGamepadPoll() {
    for (int n = 0; n < kPadSlotCount; ++n) {
        if (pads[n].controller == nullptr) continue;
        for (int a = 0; a < kPadAxisSlots; ++a) {
            const Sint16 v =
                SDL_GameControllerGetAxis(pads[n].controller, static_cast<SDL_GameControllerAxis>(a));
            padAxis(n, a, layerAxis(a, v));
        }
    }
}

int sdlButtonFromGamepad(int button) {
    for (int b = 0; b < static_cast<int>(SDL_arraysize(kButtonFromSdl)); ++b) {
        if (kButtonFromSdl[b] == button) return b;
    }
    return -1;
}

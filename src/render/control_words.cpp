// Controllers are named by an Xbox-style pad's labels, the ones the layer's
// standard mapping follows; touch words name what the fingers do, the
// buttons drawn while touch is in use carry their own labels.
#include "render/control_words.h"

namespace {

constexpr ControlWords kKeyboardMouse = {
    "LMB / SPACE  LAUNCH",
    "RMB  FOCUS TIME",
    "CLICK OR PRESS ENTER TO CHAMBER",
    "WASD MOVE   //   MOUSE AIM   //   RMB FOCUS   //   F1 REDUCE SHAKE",
    "PRESS ENTER OR CLICK TO RUN IT BACK",
    "ESC  RESUME     R  RESTART",
    "C  SHARE THIS RUN AS A LINK     F  SAVE IT AS A FILE",
    "V  WATCH THE SHARED RUN",
};

constexpr ControlWords kController = {
    "RT / A  LAUNCH",
    "LT  FOCUS TIME",
    "PRESS A OR START TO CHAMBER",
    "L-STICK MOVE   //   R-STICK AIM   //   LT FOCUS   //   Y REDUCE SHAKE",
    "PRESS A OR START TO RUN IT BACK",
    "START  RESUME     BACK  RESTART",
    "C / F ON THE KEYBOARD  SHARE THIS RUN AS A LINK / A FILE",
    "V ON THE KEYBOARD  WATCH THE SHARED RUN",
};

constexpr ControlWords kTouch = {
    "TAP  LAUNCH",
    "HOLD  FOCUS",
    "TAP TO CHAMBER",
    "LEFT THUMB MOVE   //   TAP LAUNCH   //   DRAG STEER   //   HOLD FOCUS",
    "TAP TO RUN IT BACK",
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

const ControlWords& controlWords(InputDevice device) {
    switch (device) {
        case InputDevice::Controller: return kController;
        case InputDevice::Touch: return kTouch;
        default: return kKeyboardMouse;
    }
}

const char* shakeLabel(bool reduceShake) { return reduceShake ? "SHAKE: REDUCED" : "SHAKE: FULL"; }

const char* touchButtonLabel(const TouchButton& button, const World& world) {
    if (button.role == TouchRole::Shake) return shakeLabel(world.reduceShake);
    return button.label;
}

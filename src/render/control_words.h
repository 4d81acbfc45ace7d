// The words the hints use for the controls, one set per device: the HUD's
// prompt, the title's prompt and controls line, and the panels' key lines
// all name the device the player used last.
#pragma once

#include "game/world.h"
#include "input/input_device.h"
#include "input/touch_input.h"

struct ControlWords {
    const char* launchPrompt;  // HUD, the Round housed
    const char* focusPrompt;   // HUD, the Round in flight
    const char* startPrompt;   // title
    const char* controls;      // title, the line of controls
    const char* runItBack;     // end panels
    const char* pauseKeys;     // pause panel; nullptr where buttons stand instead
    const char* share;         // end panels, where the page offers SHARE and SAVE; nullptr where buttons stand
    const char* watch;         // title, where the page was opened with a shared run; likewise
};

const ControlWords& controlWords(InputDevice device);

// The reduced-shake setting in force, as the corner label and the pause
// panel's SHAKE button both name it.
const char* shakeLabel(bool reduceShake);

// The label a button shows (SHAKE names the setting in force).
const char* touchButtonLabel(const TouchButton& button, const World& world);

/*
 * Holds the state of a fixed set of pads, which backends fill and the game reads by number. A
 * frame starts with padBeginFrame, then pads open, close and report, and the getters answer from
 * the stored values. Reports for a pad that is not open are dropped, so padOpen has to come first.
 */
#include "platform/core/pad_state.h"

#include <cmath>

namespace {

struct PadSlot {
    bool open;
    bool freedThisFrame;  // reads as unavailable until the next frame
    bool down[kPadButtonSlots];
    bool pressed[kPadButtonSlots];
    float axis[kPadAxisSlots];
};

PadSlot pads[kPadSlotCount];

bool isPad(int pad) { return pad >= 0 && pad < kPadSlotCount; }
bool isButton(int button) { return button >= 0 && button < kPadButtonSlots; }
bool isAxis(int axis) { return axis >= GAMEPAD_AXIS_LEFT_X && axis <= GAMEPAD_AXIS_RIGHT_TRIGGER; }

// The one test the reports and getters share: null for a number out of range as well as for a
// closed pad.
const PadSlot* available(int pad) { return isPad(pad) && pads[pad].open ? &pads[pad] : nullptr; }

// A zeroed slot is not at rest: 0 on a trigger is halfway along its -1 to 1 travel.
void rest(PadSlot& slot) {
    for (int a = 0; a < kPadAxisSlots; ++a) slot.axis[a] = padAxisRest(a);
}

}  // namespace

// Relies on the trigger axes being numbered after the stick axes.
float padAxisRest(int axis) { return axis >= GAMEPAD_AXIS_LEFT_TRIGGER ? -1.0f : 0.0f; }

float sanePadAxis(int axis, double value) {
    if (!std::isfinite(value)) return padAxisRest(axis);
    return value < -1.0 ? -1.0f : (value > 1.0 ? 1.0f : static_cast<float>(value));
}

void padBeginFrame() {
    for (PadSlot& slot : pads) {
        slot.freedThisFrame = false;
        for (bool& p : slot.pressed) p = false;
    }
}

int padFreeSlot() {
    for (int n = 0; n < kPadSlotCount; ++n) {
        // If pad 0 closes and another arrives in the same frame, the newcomer gets a later number;
        // 0 is free again after padBeginFrame.
        if (!pads[n].open && !pads[n].freedThisFrame) return n;
    }
    return -1;
}

void padOpen(int pad) {
    if (!isPad(pad)) return;
    pads[pad] = PadSlot{};
    pads[pad].open = true;
    rest(pads[pad]);
}

void padClose(int pad) {
    if (!isPad(pad)) return;
    pads[pad] = PadSlot{};
    pads[pad].freedThisFrame = true;
    rest(pads[pad]);
}

// Unlike padClose, this leaves freedThisFrame false, so the numbers can be given again at once.
void padCloseAll() {
    for (PadSlot& slot : pads) {
        slot = PadSlot{};
        rest(slot);
    }
}

void padButton(int pad, int button, bool down) {
    if (available(pad) == nullptr || !isButton(button)) return;
    // A browser reports a held button again every frame: only going down presses.
    if (down && !pads[pad].down[button]) pads[pad].pressed[button] = true;
    pads[pad].down[button] = down;
}

void padAxis(int pad, int axis, double value) {
    if (available(pad) == nullptr || !isAxis(axis)) return;
    pads[pad].axis[axis] = sanePadAxis(axis, value);
}

// Leaves down as it is, so a button still held does not latch a press at its next report.
void padForgetPresses(int pad) {
    if (!isPad(pad)) return;
    for (bool& p : pads[pad].pressed) p = false;
}

bool IsGamepadAvailable(int gamepad) { return available(gamepad) != nullptr; }

bool IsGamepadButtonPressed(int gamepad, int button) {
    const PadSlot* pad = available(gamepad);
    return pad != nullptr && isButton(button) && pad->pressed[button];
}

bool IsGamepadButtonDown(int gamepad, int button) {
    const PadSlot* pad = available(gamepad);
    return pad != nullptr && isButton(button) && pad->down[button];
}

float GetGamepadAxisMovement(int gamepad, int axis) {
    const PadSlot* pad = available(gamepad);
    // A missing pad reads 0 even for a trigger, whose rest on an open pad is -1.
    if (pad == nullptr || !isAxis(axis)) return 0.0f;
    return pad->axis[axis];
}

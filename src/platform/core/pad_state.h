// The controllers as the game reads them, shared by the backends: each backend
// samples its devices (SDL's events and axes, the browser's Gamepad API) and
// reports them here; IsGamepadAvailable, IsGamepadButtonPressed/Down and
// GetGamepadAxisMovement read them back.
//
// Whatever a device reports, the game sees sane values: an axis that is not a
// number, or infinite, reads as at rest (sticks centred, triggers released),
// and one past its travel is clamped to it. A pad the browser or a driver
// reports wrongly must never carry the body off the map.
//
// The layer numbers pads 0 .. kPadSlotCount - 1 itself. A number freed in one
// frame is not given again before the next, so the game sees the pad go.
#pragma once

#include "platform/platform.h"

constexpr int kPadSlotCount = 4;
constexpr int kPadButtonSlots = GAMEPAD_BUTTON_RIGHT_THUMB + 1;
constexpr int kPadAxisSlots = GAMEPAD_AXIS_RIGHT_TRIGGER + 1;

// The value an axis rests at: 0 for a stick, -1 for a trigger.
float padAxisRest(int axis);
// A device's axis value as the game may see it: at rest when not finite,
// otherwise clamped to -1 .. 1. A double, as a browser reports it: one past
// a float's range is still clamped, not taken for infinite.
float sanePadAxis(int axis, double value);

// Who calls: each backend, once per frame before it samples: clears the
// presses and lets numbers freed last frame be given again.
void padBeginFrame();
// The lowest number free to give a pad arriving now; -1 when none is.
int padFreeSlot();
// A pad arriving in slot pad: nothing held, sticks centred, triggers released.
void padOpen(int pad);
// It went: unavailable at once, and its number not given again this frame.
void padClose(int pad);
// Everything closed and forgotten: when the window opens or closes.
void padCloseAll();
// A button of an open pad, down or up, by the layer's numbering (other
// numbers are ignored). Going from up to down latches a press; a backend may
// report a held button again every frame.
void padButton(int pad, int button, bool down);
// An axis of an open pad, in the layer's range; made sane as above.
void padAxis(int pad, int axis, double value);
// Buttons held as a pad arrives are not presses.
void padForgetPresses(int pad);

// The touch controls drawn in the picture, over the frame, only while touch
// is the device in use in play: the floating stick under the left thumb and a
// ring round the aim finger. (The buttons are drawn by the page.)
#pragma once

#include "input/input_device.h"
#include "input/touch_input.h"
#include "game/world.h"

// Who calls: the play loop, after drawFrame, with the fingers as this
// frame's mapping left them.
void drawTouchControls(const World& world, InputDevice device, const TouchMemory& touch);

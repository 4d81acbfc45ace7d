// The line under the HUD while a replay plays: where it is and the keys; at
// its end whether the end state is the recorded one, and what plays on.
#pragma once

#include "input/input_device.h"
#include "replay/replay_viewer.h"

// `device`: the watcher's, whose words the line uses (a touch screen has no
// keys to name: a tap plays on at the end).
void drawReplayLine(const ReplayViewer& viewer, InputDevice device = InputDevice::KeyboardMouse);

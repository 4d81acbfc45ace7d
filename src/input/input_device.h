// The device the player used last: the keyboard and mouse, a controller or
// touch. Only the hints read it, to name its controls; the step never does,
// so it is the frame loop's knowledge and not part of the World.
#pragma once

#include <cstdint>

enum class InputDevice : int32_t {
    KeyboardMouse = 0,
    Controller = 1,
    Touch = 2,
};

// One frame's input, as the fixed step sees it. A sequence of these with the
// frame times replays a run exactly.
#pragma once

#include "platform/platform.h"

struct InputFrame {
    Vector2 move;        // x = D - A, y = S - W (each 0 or 1)
    Vector2 mouse;       // game pixels (1280 x 720 space); the aim and steering target
    bool launchPressed;  // left button or SPACE pressed this frame
    bool focusHeld;      // right button held
};

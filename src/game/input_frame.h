// One frame's input, as the fixed step sees it. A sequence of these with the
// frame times replays a run exactly.
#pragma once

#include "platform/platform.h"

struct InputFrame {
    Vector2 move;        // x right, y down: a length below 1 walks at that share of full speed
    Vector2 mouse;       // game pixels (1280 x 720 space); the aim and steering target
    bool launchPressed;  // left button, SPACE, the right trigger or shoulder, or A, pressed this frame
    bool focusHeld;      // right button, left trigger or shoulder held
};

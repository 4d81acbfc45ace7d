// The aim a housed body keeps while nothing places it: a resting stick, or
// touch with no finger aiming. The stick and the fingers share it, so a body
// keeps facing where the last of them left it.
#pragma once

#include "platform/platform.h"

struct AimMemory {
    bool keeping;
    Vector2 kept;  // unit
};

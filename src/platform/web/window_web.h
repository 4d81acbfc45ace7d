// What the page's canvas tells the rest of the web backend. Internal to the
// web backend.
#pragma once

#include "platform/platform.h"

// The game point under a point of the canvas in CSS pixels, by the same
// placement the pointer uses: where a finger lands (touch_web.cpp).
Vector2 gameFromCanvasPoint(Vector2 css);

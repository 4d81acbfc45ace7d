// Touch on the page's canvas, beside window_web.cpp. Internal to the web backend.
#pragma once

#include "platform/platform.h"

// Who calls: window_web.cpp's listen, with the page's other callbacks.
void listenTouch(bool on);
// The game point under a point of the canvas in CSS pixels, by the same
// placement the pointer uses (window_web.cpp).
Vector2 gameFromCanvasPoint(Vector2 css);

// Controllers through the browser's Gamepad API, for the page's frame.
// Internal to the platform layer.
#pragma once

// Forgets every controller: when the canvas opens and closes.
void resetGamepads();
// Once per frame, where the desktop drains its event queue: samples every
// controller the browser reports, notes which arrived and went, and this
// frame's button presses.
void pollGamepads();

// Hooks for the tests: synthetic input that goes through the real SDL event
// queue (so it is read by the next EndDrawing exactly like a real device),
// and views of what the layer actually drew. Not used by the game.
#pragma once

#include "platform/platform.h"

// Queue a key going down or up, by key code (KEY_A, KEY_ESCAPE, ...).
// Key codes with no physical key are ignored.
void testingPushKey(int key, bool down);
// Queue a mouse move to window pixel (x, y).
void testingPushMouseMove(float x, float y);
// Queue a mouse button going down or up, by button code, at the last mouse position.
void testingPushMouseButton(int button, bool down);
// Queue the application quit request (SDL_QUIT) or the window's close button.
void testingPushQuit();
void testingPushWindowClose();

// Samples per pixel of the frame the game draws into; 0 when single-sample.
int testingMsaaSamples();
// The last frame EndDrawing presented, resolved to one sample per pixel,
// rows top-first (upright). Empty (data null) without a window. UnloadImage it.
Image testingLoadPresentedFrame();

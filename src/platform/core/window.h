// The window's life and measures as the game sees them, kept once for every
// backend: whether one is open (IsWindowReady), why the last InitWindow left
// none (GetWindowFailure), whether the player asked to close it
// (WindowShouldClose), the drawing size (GetScreenWidth, GetScreenHeight),
// the last frame's length (GetFrameTime), and opening and closing it
// (InitWindow, CloseWindow) round the backend's own steps (backend.h).
#pragma once

// The flags SetConfigFlags set: the backend reads them as its window opens
// and whenever IsWindowState asks.
unsigned int windowConfigFlags();
// Who calls: the backend's event handling. The player asked to close the
// window: its close button, the system's quit.
void windowRequestClose();
// A key went down (not a repeat): the exit key asks to close.
void windowKeyWentDown(int key);
// Who calls: the backend, as each frame ends: how long the whole frame
// took, seconds; GetFrameTime until the next frame ends.
void windowFrameTimed(float seconds);

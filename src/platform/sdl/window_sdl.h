// What the desktop window tells the test hooks (testing_sdl.cpp) beyond the
// contract. Internal to the SDL backend.
#pragma once

#include "platform/platform.h"

// The pointer in window units, as the last event placed it.
Vector2 sdlPointerInWindow();
// Frames EndDrawing presented, and frames it slept through off screen,
// since the window opened.
long sdlPresentedFrames();
long sdlOffScreenSleeps();

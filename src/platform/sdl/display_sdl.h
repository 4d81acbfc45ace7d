// Whether the system names a display a window could open on, asked before SDL
// is: SDL would fall back to its offscreen driver on its own, and a visible
// window must not silently end up there. Each system answers in its own
// folder: os/posix/sdl/display_posix.cpp, os/windows/sdl/display_windows.cpp.
#pragma once

// Null when there is a display to try; otherwise why there is none, in
// words for the warning.
const char* missingDisplayReason();

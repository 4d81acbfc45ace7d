// Whether the system names a display a window could open on, asked before SDL
// is: SDL would fall back to its offscreen driver on its own, and a visible
// window must not silently end up there.
#pragma once

// Null when there is a display to try; otherwise why there is none, in
// words for the warning.
const char* missingDisplayReason();

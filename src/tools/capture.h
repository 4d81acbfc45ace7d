// --capture PATH: renders the scripted chamber-3 scene off-screen to an image.
#pragma once

// Returns the exit code: 0, 2 (no window) or 3 (the image was not written).
int runCapture(const char* path);

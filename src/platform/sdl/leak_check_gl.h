// Sanitizer builds only: keeps the OpenGL driver loaded after the window
// closes, so the leak check at exit can still see what the driver holds.
#pragma once

// Called once the GL context exists. Does nothing outside AddressSanitizer
// builds.
void keepGlDriverLoadedForLeakCheck();

// No X server on Windows: the size SDL reports is the window's own, and
// Windows' errors reach SDL, which reports them itself.
#include "platform/sdl/x11_sdl.h"

void x11EndOnErrors(SDL_Window*) {}

bool x11WindowSize(SDL_Window*, int*, int*) { return false; }

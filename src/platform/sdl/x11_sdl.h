// What the game needs to know of X11 that SDL does not tell: the size the
// window really has, and an end in the game's own words when the X server
// reports an error or goes away. Both do nothing on any other video driver.
// Xlib's names clash with the layer's (Font), so this header and its file
// keep to SDL's types. Defined in os/posix/sdl/x11_sdl.cpp, and as nothing
// in os/windows/sdl/x11_windows.cpp.
#pragma once

#include <SDL.h>

// Makes X protocol errors (a broken driver, the window destroyed from
// outside) and a lost connection (the X server killed) end the process with
// one line on standard error and exit code 1, instead of Xlib's dump.
// SDL's own brief error traps, set and undone around single calls, still work.
void x11EndOnErrors(SDL_Window* window);

// The window's client area as the X server has it, in pixels; false when the
// window is not on X11. SDL takes a fullscreen window's size from the
// display, whether or not a window manager made it so.
bool x11WindowSize(SDL_Window* window, int* width, int* height);

// What a backend of the platform layer implements: the desktop's in sdl/, a
// browser page's in web/. The shared code in core/ keeps the window's life
// (InitWindow, CloseWindow, the exit key), the drawing size, the frame time,
// the keys, buttons, fingers and controllers as read, and draws everything;
// it calls the functions below, and a backend defines each of them, with
// what differs by operating system in os/.
//
// A backend also defines, from platform.h, the calls that are its window's
// and its clock's own: SetTargetFPS, GetTime, ToggleBorderlessWindowed,
// SetWindowIcon, IsWindowFocused, IsWindowMinimized, IsWindowHidden,
// GetMousePosition, IsTouchScreenPrimary, EndDrawing, IsLastFrameOnScreen
// and KeepLastFrame. Its events go into the shared state through
// core/window.h (close asked, a key down), core/input_state.h (keys and
// mouse buttons), core/touch_state.h (fingers) and core/pad_state.h
// (controllers), and its EndDrawing reports the frame's length
// (windowFrameTimed).
#pragma once

#include "platform/core/present_rect.h"

// ---- The window and its GL context --------------------------------------

// Who calls: InitWindow, when no window is open. Opens a window of
// width x height game pixels (a page takes its canvas) titled title, with a
// GL context current that the batch can draw with, as configFlags ask
// (FLAG_WINDOW_HIDDEN, FLAG_VSYNC_HINT, ...). WINDOW_FAILURE_NONE when it
// did; otherwise why not, with nothing left behind and the reason logged.
int backendOpenWindow(int width, int height, const char* title, unsigned int configFlags);
// Who calls: InitWindow, once the batch is made in that context: the
// devices, the sizes and the window's states as they stand now, and the
// clock started.
void backendWindowOpened(int width, int height, const char* title);
// Who calls: CloseWindow, after releasing the font atlas and the batch while
// the GL context is still current, and InitWindow when the batch could not
// be made: the context, the window, listeners and devices go.
void backendCloseWindow();
// Whether the window covers its display (borderless windowed; a page's
// canvas in fullscreen).
bool backendBorderless();
// The window's GL drawable in pixels, measured now: what BeginDrawing sizes
// the scene's buffer for.
PixelSize backendDrawableSize();
// Who calls: ShowCursor and HideCursor, with a window open.
void backendShowCursor(bool shown);
// The first lines of every shader, for the GLSL of the context the backend
// made (core/gl_api.h).
const char* backendGlslPrelude();

// ---- The sound device ------------------------------------------------------

// Looking for the sound device without the sound libraries' own chatter. On a
// machine without a sound card, ALSA and OpenAL Soft each print why the
// default device would not open (nine lines on a bare Debian); the layer says
// it once, in its own line. InitAudioDevice calls the pair around opening
// the device.
void beginQuietDeviceProbe();
void endQuietDeviceProbe();

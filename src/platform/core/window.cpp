/*
 * Opens and closes the window in a set order round the backend and the batch, and answers the
 * game's questions from one shared record. InitWindow hands the backend the flags held in that
 * record, so SetConfigFlags has to come first. Key presses, close requests and frame times only
 * change the record; the window stays open until CloseWindow is called, normally once
 * WindowShouldClose turns true.
 */
#include "platform/core/window.h"

#include "platform/backend.h"
#include "platform/core/batch.h"
#include "platform/core/text.h"
#include "platform/core/input_state.h"
#include "platform/core/pad_state.h"
#include "platform/platform.h"

namespace {

struct WindowState {
    bool ready = false;
    int failure = WINDOW_FAILURE_NONE;
    bool closeRequested = false;
    int exitKey = KEY_ESCAPE;
    unsigned int configFlags = 0;
    int screenWidth = 0;  // the drawing size
    int screenHeight = 0;
    float frameTime = 0.0f;  // seconds, the whole previous frame
};

WindowState window;

}  // namespace

unsigned int windowConfigFlags() { return window.configFlags; }

void windowRequestClose() { window.closeRequested = true; }

void windowKeyWentDown(int key) {
    // An exit key of KEY_NULL matches no press, which turns closing by key off.
    if (key != KEY_NULL && key == window.exitKey) window.closeRequested = true;
}

void windowFrameTimed(float seconds) { window.frameTime = seconds; }

void SetConfigFlags(unsigned int flags) { window.configFlags = flags; }

// The window counts as ready only after both the backend and the batch have succeeded; a failure
// at either step leaves its reason for GetWindowFailure.
void InitWindow(int width, int height, const char* title) {
    if (window.ready) {
        TraceLog(LOG_WARNING, "WINDOW: already open");
        return;
    }
    const int failure = backendOpenWindow(width, height, title, window.configFlags);
    if (failure != WINDOW_FAILURE_NONE) {
        window.failure = failure;
        return;
    }
    // The context is there; what fails now is the batch's shaders or
    // buffers in it.
    if (!batchInit(width, height, (window.configFlags & FLAG_MSAA_4X_HINT) != 0)) {
        // The backend's window is already open here, and CloseWindow would not close it, since
        // ready is still false.
        backendCloseWindow();
        window.failure = WINDOW_FAILURE_NO_OPENGL;
        return;
    }
    window.screenWidth = width;
    window.screenHeight = height;
    window.frameTime = 0.0f;
    inputReleaseAll();
    backendWindowOpened(width, height, title);
    window.ready = true;
    window.failure = WINDOW_FAILURE_NONE;
    // A request left from before this opening must not close the new window at once.
    window.closeRequested = false;
}

bool IsWindowReady() { return window.ready; }

int GetWindowFailure() { return window.ready ? WINDOW_FAILURE_NONE : window.failure; }

// True without a window too, so a frame loop ends at once when InitWindow failed.
bool WindowShouldClose() { return !window.ready || window.closeRequested; }

void SetExitKey(int key) { window.exitKey = key; }

void CloseWindow() {
    if (!window.ready) return;
    // The atlas and the batch go first, while the backend's window still stands.
    releaseFontAtlas();
    batchShutdown();
    backendCloseWindow();
    window.ready = false;
    window.closeRequested = false;
    window.screenWidth = 0;
    window.screenHeight = 0;
    inputReleaseAll();
    padCloseAll();
    TraceLog(LOG_INFO, "WINDOW: closed");
}

float GetFrameTime() { return window.frameTime; }

int GetScreenWidth() { return window.screenWidth; }

int GetScreenHeight() { return window.screenHeight; }

// Any one bit of flag is enough for true. Resizable and high DPI count as set for every open
// window, whatever SetConfigFlags was given.
bool IsWindowState(unsigned int flag) {
    if (!window.ready) return false;
    unsigned int flags = window.configFlags | FLAG_WINDOW_RESIZABLE | FLAG_WINDOW_HIGHDPI;
    if (backendBorderless()) flags |= FLAG_BORDERLESS_WINDOWED_MODE;
    return (flags & flag) != 0;
}

void ShowCursor() {
    if (window.ready) backendShowCursor(true);
}

void HideCursor() {
    if (window.ready) backendShowCursor(false);
}

void BeginDrawing() {
    if (window.ready) {
        // Asked again at every frame, so a resized window is fitted from the next frame on.
        const PixelSize drawable = backendDrawableSize();
        batchFitScene(drawable.width, drawable.height);
    }
    batchTargetScene();
    batchResetCamera();
}

/*
 * Keeps whether a window is open, why opening failed and whether closing was asked for. An opening
 * attempt ends in windowSetFailure or windowOpened, and CloseWindow does nothing unless
 * windowOpened has run since the last close.
 */
#include "platform/core/window_state.h"

#include "platform/core/batch.h"
#include "platform/core/font_atlas.h"
#include "platform/core/input_state.h"
#include "platform/core/pad_state.h"
#include "platform/platform.h"

namespace {

struct WindowState {
    bool ready = false;
    int failure = WINDOW_FAILURE_NONE;
    bool closeRequested = false;
    int exitKey = KEY_ESCAPE;
};

WindowState window;

}  // namespace

void windowSetFailure(int failure) { window.failure = failure; }

void windowOpened() {
    window.ready = true;
    window.failure = WINDOW_FAILURE_NONE;
    window.closeRequested = false;
}

void windowRequestClose() { window.closeRequested = true; }

void windowKeyWentDown(int key) {
    // With KEY_NULL as the exit key, no press asks to close.
    if (key != KEY_NULL && key == window.exitKey) window.closeRequested = true;
}

bool IsWindowReady() { return window.ready; }

int GetWindowFailure() { return window.ready ? WINDOW_FAILURE_NONE : window.failure; }

// Also true before any window has opened.
bool WindowShouldClose() { return !window.ready || window.closeRequested; }

void SetExitKey(int key) { window.exitKey = key; }

void CloseWindow() {
    if (!window.ready) return;
    // Atlas and batch are released before the backend's window goes.
    releaseFontAtlas();
    batchShutdown();
    closeBackendWindow();
    window.ready = false;
    window.closeRequested = false;
    inputReleaseAll();
    padCloseAll();
    TraceLog(LOG_INFO, "WINDOW: closed");
}

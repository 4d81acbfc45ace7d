/*
 * Sets driver, log level and window flags before InitWindow, which depends on them.
 */
#include "headless.h"

#include <cstdlib>

#include "platform/platform.h"

void useHeadlessVideo() {
    // The final 0 leaves a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetTraceLogLevel(LOG_ERROR);
}

bool openBenchWindow(benchmark::State& state, int width, int height) {
    useHeadlessVideo();
    SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_MSAA_4X_HINT);
    InitWindow(width, height, "VARNEK//ZOLT bench");
    if (IsWindowReady()) return true;
    state.SkipWithError("no window could be opened");
    return false;
}

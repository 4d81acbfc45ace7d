#include "headless.h"

#include <cstdlib>

#include "platform/platform.h"

void useHeadlessVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetTraceLogLevel(LOG_ERROR);
}

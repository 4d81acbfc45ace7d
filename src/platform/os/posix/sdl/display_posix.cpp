// X11 and Wayland name their display in the environment.
#include <SDL.h>

#include "platform/sdl/display_sdl.h"

namespace {

bool hasText(const char* s) { return s != nullptr && s[0] != '\0'; }

}  // namespace

const char* missingDisplayReason() {
    if (hasText(SDL_getenv("DISPLAY")) || hasText(SDL_getenv("WAYLAND_DISPLAY"))) return nullptr;
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

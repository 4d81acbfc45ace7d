// Windows sets no variable for its desktop: every interactive session has
// one, and SDL's own windows driver opens hidden windows there too.
#include "platform/sdl/display_sdl.h"

const char* missingDisplayReason() { return nullptr; }

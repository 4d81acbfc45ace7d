// The game's icon on its window (title bar, task bar, window switcher),
// compiled in: the 64 px drawing of packaging/icons/, whose bare pixels
// scripts/icons.sh writes beside the PNGs and the build turns into
// kWindowIconPixels (cmake/window_icon.cmake).
#pragma once

#include "platform/platform.h"

constexpr int kWindowIconSize = 64;  // px on a side
extern const unsigned char kWindowIconPixels[kWindowIconSize * kWindowIconSize * 4];  // RGBA8

// The icon as an Image for SetWindowIcon; it points at the compiled-in
// pixels, so it is never unloaded.
Image windowIcon();

// Shared by the display tests: a window that the player can resize and switch
// to borderless fullscreen, and the frame it presented.
//
// The window is visible, on SDL's offscreen driver: resizing and fullscreen
// act on it as on a desktop, nothing is shown, and the driver's display is
// the same everywhere, so the sizes below do not depend on the machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/platform_testing.h"

namespace display {

constexpr PixelSize kGame = {1280, 720};

// Tests run under the offscreen driver even where a desktop is at hand.
inline void useOffscreenDriver() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

// The window and its drawable are both width x height pixels: what the
// offscreen driver gives a window that opened at the drawing size.
inline void expectWindowAndDrawable(int width, int height) {
    const TestingWindowSizes sizes = testingWindowSizes();
    EXPECT_EQ(sizes.window.width, width);
    EXPECT_EQ(sizes.window.height, height);
    EXPECT_EQ(sizes.drawable.width, width);
    EXPECT_EQ(sizes.drawable.height, height);
}

// The last presented frame, upright, freed on destruction.
struct Presented {
    Image image = {};
    Presented() : image(testingLoadPresentedFrame()) {}
    Presented(const Presented&) = delete;
    Presented& operator=(const Presented&) = delete;
    ~Presented() { UnloadImage(image); }

    Color at(int x, int y) const {
        const unsigned char* p = static_cast<const unsigned char*>(image.data) +
                                 (static_cast<size_t>(y) * image.width + x) * 4;
        return Color{p[0], p[1], p[2], p[3]};
    }
};

inline bool sameColor(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// The drawable pixel that shows game point g, for a picture at rect r.
inline void pixelOf(Vector2 g, const PresentRect& r, int* x, int* y) {
    *x = r.x + static_cast<int>(g.x * r.width / kGame.width);
    *y = r.y + static_cast<int>(g.y * r.height / kGame.height);
}

}  // namespace display

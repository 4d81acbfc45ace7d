// One hidden window per test program and a 1280 x 720 render texture to draw
// into; a drawing is read back as rows of pixels, top row first.
#pragma once

#include <cstddef>
#include <vector>

#include "game/world.h"

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<Color> data;

    Color at(int x, int y) const { return data[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Clears the canvas to black, runs draw, and reads the result back.
template <typename Draw>
Pixels renderToPixels(Draw draw);

RenderTexture2D canvasTarget();
Pixels readCanvas();

template <typename Draw>
Pixels renderToPixels(Draw draw) {
    BeginTextureMode(canvasTarget());
    ClearBackground({0, 0, 0, 255});
    draw();
    EndTextureMode();
    return readCanvas();
}

// A Playing World of chamber 1 with no walls, Hosts or shots, the body
// parked at (155, 365) and the Round housed.
World quietWorld();

// Whether some pixel in the box [x0, x1) x [y0, y1) passes the test.
template <typename Test>
bool anyPixel(const Pixels& pixels, int x0, int y0, int x1, int y1, Test test) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (test(pixels.at(x, y))) return true;
        }
    }
    return false;
}

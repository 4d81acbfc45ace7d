// Driving the real play loop from a test: presses go through SDL's event
// queue, frames run in real time, and what was presented is read back.
//
// Input reaches the game one frame late, as it does from a device: an event
// pushed between frames is drained by the next frame's EndDrawing, after that
// frame has already sampled its keys, so the frame after it is the first to
// act on it.
#pragma once

#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/play.h"
#include "platform/platform_testing.h"

namespace play_driver {

// playFrame calls from a pushed event to the frame that acts on it.
constexpr int kInputLatency = 2;
// Frames to wait for something that should happen within a few.
constexpr int kPatience = 60;

inline void pressKey(int key) {
    testingPushKey(key, true);
    testingPushKey(key, false);
}

// Down and up in the same frame still read as pressed for one frame.
inline void clickButton(int button) {
    testingPushMouseButton(button, true);
    testingPushMouseButton(button, false);
}

// Runs frames until `seen` holds after one of them: the number of frames that
// took, or 0 when it did not happen within `limit` or the loop ended.
template <typename Seen>
int framesUntil(PlaySession& session, Seen seen, int limit = kPatience) {
    for (int n = 1; n <= limit; ++n) {
        if (!playFrame(session)) {
            return 0;
        }
        if (seen()) {
            return n;
        }
    }
    return 0;
}

struct PixelBox {
    int x0, y0, x1, y1;  // px, half-open
};

// The frame EndDrawing presented last, rows top-first.
struct Presented {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    Color at(int x, int y) const {
        const unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return Color{p[0], p[1], p[2], p[3]};
    }

    // Pixels within `tolerance` of `color` on every channel.
    int countNear(const PixelBox& box, Color color, int tolerance) const {
        int count = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const Color c = at(x, y);
                if (std::abs(c.r - color.r) <= tolerance && std::abs(c.g - color.g) <= tolerance &&
                    std::abs(c.b - color.b) <= tolerance) {
                    ++count;
                }
            }
        }
        return count;
    }

    // The largest channel value in a box.
    int brightest(const PixelBox& box) const {
        int most = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const Color c = at(x, y);
                const int m = c.r > c.g ? (c.r > c.b ? c.r : c.b) : (c.g > c.b ? c.g : c.b);
                most = m > most ? m : most;
            }
        }
        return most;
    }
};

inline Presented loadPresented() {
    Presented frame;
    Image image = testingLoadPresentedFrame();
    if (image.data != nullptr) {
        frame.width = image.width;
        frame.height = image.height;
        const unsigned char* bytes = static_cast<const unsigned char*>(image.data);
        frame.rgba.assign(bytes, bytes + size_t(image.width) * size_t(image.height) * 4);
    }
    UnloadImage(image);
    return frame;
}

// Where two frames differ in a box: how many pixels, and the right-most column.
struct Difference {
    int pixels = 0;
    int rightmost = -1;
};

inline Difference difference(const Presented& a, const Presented& b, const PixelBox& box,
                             int tolerance) {
    Difference d;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const Color p = a.at(x, y);
            const Color q = b.at(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                std::abs(p.b - q.b) > tolerance) {
                ++d.pixels;
                d.rightmost = x > d.rightmost ? x : d.rightmost;
            }
        }
    }
    return d;
}

}  // namespace play_driver

// Shared by the platform tests: the one hidden, 4x-multisampled window of the
// test program, and drawing into a render texture that is read back upright.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/platform.h"

// Opens the window on first use; later calls reopen it if a test closed it.
void openTestWindow();

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        openTestWindow();
        ASSERT_TRUE(IsWindowReady());
    }
};

// An RGBA8 image that frees itself.
struct Picture {
    Image image = {};
    Picture() = default;
    explicit Picture(Image i) : image(i) {}
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(Picture&& other) noexcept : image(other.image) { other.image = Image{}; }
    ~Picture() { UnloadImage(image); }

    Color at(int x, int y) const;
    // Red channel above the half-way mark: the test shapes are white on black.
    bool lit(int x, int y) const { return at(x, y).r > 127; }
    int litCount() const;
};

// Clears a w x h render texture to background, runs draw inside texture mode
// and returns the pixels with row 0 at the top.
Picture renderUpright(int width, int height, Color background, const std::function<void()>& draw);

constexpr Color kWhite = {255, 255, 255, 255};
constexpr Color kBlack = {0, 0, 0, 255};

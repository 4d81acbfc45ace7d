// Text at any scale reads as the full-size text averaged down (or up) to it:
// drawn through a zoomed camera, every pixel matches the full-size picture's
// average over that pixel's square. Sampling the glyphs instead would drop
// whole strokes below full size and give strokes of 1 and 2 pixels above it.
#include <cmath>
#include <vector>

#include "render_fixture.h"

namespace {

constexpr int kFullW = 480, kFullH = 48;  // px, the text at full size
constexpr const char* kText = "BEST CHAIN  x12 // WM";
constexpr float kFontSize = 20.0f, kSpacing = 2.0f;  // whole texels: the full picture is exact

// The full picture's red channel (white text on black) averaged over the
// square [x0, x1) x [y0, y1) of full-size pixels.
float averageOver(const Picture& full, float x0, float y0, float x1, float y1) {
    float sum = 0.0f;
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y) {
        const float wy = std::fmin(y1, y + 1.0f) - std::fmax(y0, float(y));
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
            const float wx = std::fmin(x1, x + 1.0f) - std::fmax(x0, float(x));
            if (x < 0 || y < 0 || x >= kFullW || y >= kFullH) continue;
            sum += wx * wy * full.at(x, y).r;
        }
    }
    return sum / ((x1 - x0) * (y1 - y0));
}

class TextScale : public PlatformTest {};

TEST_F(TextScale, EveryScaleShowsTheFullSizeTextAveraged) {
    const Vector2 at = {4.0f, 8.0f};
    Picture full = renderUpright(kFullW, kFullH, kBlack, [&] {
        DrawTextEx(GetFontDefault(), kText, at, kFontSize, kSpacing, kWhite);
    });
    for (float zoom : {0.4f, 0.5f, 0.55f, 0.7f, 0.85f, 1.3f, 1.75f}) {
        SCOPED_TRACE(testing::Message() << "at " << zoom << "x");
        const int w = int(std::ceil(kFullW * zoom)), h = int(std::ceil(kFullH * zoom));
        Picture scaled = renderUpright(w, h, kBlack, [&] {
            BeginMode2D(Camera2D{{0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, zoom});
            DrawTextEx(GetFontDefault(), kText, at, kFontSize, kSpacing, kWhite);
            EndMode2D();
        });
        float worst = 0.0f, total = 0.0f, ink = 0.0f, wantInk = 0.0f;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float want = averageOver(full, x / zoom, y / zoom, (x + 1) / zoom, (y + 1) / zoom);
                const float got = scaled.at(x, y).r;
                worst = std::fmax(worst, std::fabs(got - want));
                total += std::fabs(got - want);
                ink += got;
                wantInk += want;
            }
        }
        EXPECT_LE(worst, 12.0f) << "a pixel strays from the average";
        EXPECT_LE(total / (w * h), 1.0f) << "the picture strays from the average";
        EXPECT_NEAR(ink / wantInk, 1.0f, 0.02f) << "the text's weight changed";
    }
}

}  // namespace

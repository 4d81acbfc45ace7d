// A veil over the whole target (a flash, a panel's dimming: DrawScreenVeil)
// is folded into what the pass drew under it instead of being drawn again
// over every pixel. The picture must be the one drawing it gives: each case
// is drawn twice, once with the veil folded and once with the pass ended
// before the veil (another target chosen in between), which draws it.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

constexpr int kSize = 96;

struct Drawn {
    Picture picture;
    double pixels;  // what the whole picture wrote
};

// base draws what lies under the veil, over a clear to `background` unless
// it covers the target itself; then the veils; then `after`, over them.
Drawn drawVeiled(Color background, bool clear, const std::function<void()>& base,
                 const std::vector<Color>& veils, bool breakPass,
                 const std::function<void()>& after) {
    RenderTexture2D target = LoadRenderTexture(kSize, kSize);
    RenderTexture2D elsewhere = LoadRenderTexture(8, 8);
    EXPECT_NE(target.id, 0u);
    BeginTextureMode(target);
    const double before = testingPixelsFilled();
    if (clear) ClearBackground(background);
    base();
    if (breakPass) {
        BeginTextureMode(elsewhere);
        BeginTextureMode(target);
    }
    for (const Color& veil : veils) DrawScreenVeil(veil);
    after();
    EndTextureMode();
    const double pixels = testingPixelsFilled() - before;
    Picture picture(LoadImageFromTexture(target.texture));
    UnloadRenderTexture(elsewhere);
    UnloadRenderTexture(target);
    return Drawn{std::move(picture), pixels};
}

// How far two pictures differ: the largest difference of any channel of
// any pixel, and the mean over all channels.
struct Difference {
    int largest;
    double mean;
};

Difference differenceOf(const Picture& a, const Picture& b) {
    int worst = 0;
    long sum = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Color p = a.at(x, y);
            const Color q = b.at(x, y);
            for (int d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}) {
                worst = std::max(worst, std::abs(d));
                sum += std::abs(d);
            }
        }
    }
    return Difference{worst, double(sum) / (4.0 * kSize * kSize)};
}

// Folding mixes each layer toward the veil before the blend rounds it to
// eight bits, where drawing the veil rounds once more at the end: where
// several translucent layers overlap, the roundings may part by two levels.
void expectSamePicture(const Picture& folded, const Picture& drawn, const char* name) {
    const Difference d = differenceOf(folded, drawn);
    EXPECT_LE(d.largest, 2) << name;
    EXPECT_LT(d.mean, 0.5) << name;
}

void drawShapes() {
    DrawCircleV(Vector2{30.3f, 40.7f}, 21.0f, Color{255, 74, 93, 200});
    DrawRectangleRec(Rectangle{40.5f, 20.25f, 45.0f, 30.0f}, Color{40, 220, 255, 120});
    DrawLineEx(Vector2{5, 90}, Vector2{90, 60}, 5.0f, Color{255, 193, 74, 255});
    DrawTextEx(GetFontDefault(), "VZ", Vector2{10, 60}, 20.0f, 2.0f, Color{240, 240, 250, 230});
}

// Whether a veil was drawn shows in the pixels the pass wrote.
class VeilTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        testingCountPixels(true);
    }
    void TearDown() override { testingCountPixels(false); }
};

constexpr Color kFlash = {255, 255, 255, 82};
constexpr Color kDim = {3, 5, 12, 205};

TEST_F(VeilTest, AFoldedVeilLeavesThePictureDrawingItGives) {
    struct VeilCase {
        const char* name;
        Color background;
        std::vector<Color> veils;
    };
    const VeilCase cases[] = {
        {"a flash over an opaque ground", Color{10, 14, 26, 255}, {kFlash}},
        {"a panel's dimming", Color{10, 14, 26, 255}, {kDim}},
        {"a flash over the dimming", Color{10, 14, 26, 255}, {kDim, kFlash}},
        {"over a transparent clear, alpha and all", Color{0, 0, 0, 0}, {kFlash}},
        {"a half-transparent clear", Color{90, 20, 40, 128}, {kDim}},
    };
    const auto textAfter = [] { DrawTextEx(GetFontDefault(), "OK", Vector2{50, 70}, 20.0f, 2.0f, Color{120, 255, 140, 255}); };
    for (const VeilCase& c : cases) {
        Drawn folded = drawVeiled(c.background, true, drawShapes, c.veils, false, textAfter);
        Drawn drawn = drawVeiled(c.background, true, drawShapes, c.veils, true, textAfter);
        expectSamePicture(folded.picture, drawn.picture, c.name);
        // Folded, the veils write nothing; drawn, each writes every pixel.
        const double veilPixels = double(kSize) * kSize * double(c.veils.size());
        EXPECT_NEAR(drawn.pixels - folded.pixels, veilPixels, 1.0) << c.name;
    }
}

// An opaque picture over the whole target decides every pixel too (the
// backdrop, with no clear under it). It replaces alpha as well, so the veil
// must leave its share of alpha there: the picture here is half transparent.
TEST_F(VeilTest, AnOpaquePictureOverTheTargetTakesTheVeil) {
    RenderTexture2D ground = LoadRenderTexture(kSize, kSize);
    BeginTextureMode(ground);
    ClearBackground(Color{20, 30, 60, 128});
    DrawCircleV(Vector2{48, 48}, 30.0f, Color{200, 80, 40, 255});
    EndTextureMode();
    const auto base = [&] {
        DrawTextureRecOpaque(ground.texture, Rectangle{0, 0, float(kSize), -float(kSize)},
                             Vector2{0, 0});
        drawShapes();
    };
    Drawn folded = drawVeiled(Color{}, false, base, {kFlash}, false, [] {});
    Drawn drawn = drawVeiled(Color{}, false, base, {kFlash}, true, [] {});
    expectSamePicture(folded.picture, drawn.picture, "the backdrop");
    EXPECT_NEAR(drawn.pixels - folded.pixels, double(kSize) * kSize, 1.0);
    UnloadRenderTexture(ground);
}

// Only the veil is folded: a translucent rectangle, even one over the whole
// target, is drawn as it is asked for. What the pass cannot answer for is
// drawn too: a veil over a target whose pass drew onto what an earlier pass
// left, there and under a turned camera alike.
TEST_F(VeilTest, WhatIsNotAFoldableVeilIsDrawn) {
    RenderTexture2D target = LoadRenderTexture(kSize, kSize);
    BeginTextureMode(target);
    ClearBackground(Color{0, 0, 0, 255});
    double before = testingPixelsFilled();
    DrawRectangle(0, 0, kSize - 1, kSize, kFlash);
    DrawRectangle(0, 0, kSize, kSize, kFlash);
    EndTextureMode();
    EXPECT_NEAR(testingPixelsFilled() - before, double(kSize - 1) * kSize + double(kSize) * kSize, 2.0);

    BeginTextureMode(target);  // no clear: the earlier pass's picture stays under
    before = testingPixelsFilled();
    DrawScreenVeil(kFlash);
    BeginMode2D(Camera2D{{kSize / 2.0f, kSize / 2.0f}, {0.0f, 0.0f}, 30.0f, 2.0f});
    DrawScreenVeil(kFlash);
    EndMode2D();
    EndTextureMode();
    EXPECT_NEAR(testingPixelsFilled() - before, 2.0 * kSize * kSize, 2.0);
    UnloadRenderTexture(target);
}

}  // namespace

// The layer keeps a frame's triangles until something needs them drawn, in
// runs that draw alike. These are the ways that could lose some: more runs
// than a pass holds, and a texture unloaded while runs that draw it wait.
#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

constexpr int kSize = 64;
constexpr Color kRed = {255, 0, 0, 255};

using BatchRunsTest = PlatformTest;

// Every dot is its own run: a dot, then text, then a dot, ... Far more runs
// than one pass holds, so the pass is drawn part way and goes on.
TEST_F(BatchRunsTest, APassOfMoreRunsThanItHoldsDrawsThemAll) {
    constexpr int kDots = 1200;  // one a pixel of rows 0 to 18, alternating with text runs
    Picture p = renderUpright(kSize, kSize, kBlack, [] {
        for (int i = 0; i < kDots; ++i) {
            DrawRectangle(i % kSize, i / kSize, 1, 1, kWhite);
            // Far off the canvas: a run of its own that changes no pixel here.
            DrawTextEx(GetFontDefault(), ".", Vector2{-100.0f, -100.0f}, 10.0f, 1.0f, kWhite);
        }
    });
    int lit = 0;
    for (int i = 0; i < kDots; ++i) lit += p.lit(i % kSize, i / kSize) ? 1 : 0;
    EXPECT_EQ(lit, kDots);
}

// A texture drawn, then something else (its run closed but not yet drawn),
// then the texture unloaded before the pass ends: its picture is still there.
TEST_F(BatchRunsTest, ATextureUnloadedWhileItsRunWaitsIsDrawnFirst) {
    RenderTexture2D red = LoadRenderTexture(16, 16);
    BeginTextureMode(red);
    ClearBackground(kRed);
    EndTextureMode();

    RenderTexture2D target = LoadRenderTexture(kSize, kSize);
    BeginTextureMode(target);
    ClearBackground(kBlack);
    DrawTextureRec(red.texture, Rectangle{0, 0, 16, -16}, Vector2{8, 8}, kWhite);
    DrawRectangle(40, 40, 8, 8, kWhite);
    UnloadRenderTexture(red);
    EndTextureMode();

    Picture p(LoadImageFromTexture(target.texture));
    UnloadRenderTexture(target);
    ASSERT_NE(p.image.data, nullptr);
    ImageFlipVertical(&p.image);
    const Color c = p.at(16, 16);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_TRUE(p.lit(44, 44));
}

}  // namespace

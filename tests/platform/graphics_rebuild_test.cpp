// A lost GL context given back, as a browser does: every GL object the layer
// owns is made again, the game's textures keep their ids, and the same frame
// draws the same picture, with no GL error.
#include <vector>

#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

constexpr Color kRed = {255, 0, 0, 255};
constexpr Color kBlue = {0, 0, 255, 255};
constexpr Color kAmber = {255, 170, 40, 255};

// The tests share one render texture, painted, which each creates for itself after the base
// fixture is up. paint() fills it, frame() draws with it and hands back the presented pixels, and
// the tests put a loss and a restore of the context between such calls.
class GraphicsRebuild : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        testingKeepPresentedFrames(true);
        // The result is dropped on purpose: errors from before the test body must not count
        // against the zero expected at its end.
        testingTakeGlErrors();
    }
    void TearDown() override {
        // An id of 0 means there is nothing to free, either because creation failed or because the
        // test unloaded the texture itself and emptied the handle.
        if (painted.id != 0) UnloadRenderTexture(painted);
        testingKeepPresentedFrames(false);
    }

    // A render texture the game draws once, as the backdrop is.
    void paint() {
        BeginTextureMode(painted);
        ClearBackground(kBlack);
        DrawRectangle(0, 0, 32, 16, kRed);
        DrawRectangle(32, 16, 32, 16, kBlue);
        EndTextureMode();
    }

    // A frame of everything the layer draws with: shapes, text from the font
    // atlas, a point-sampled render texture; returns what was presented.
    std::vector<Color> frame() {
        BeginDrawing();
        ClearBackground(kBlack);
        // Render textures are stored bottom row first, so the negative source height turns the
        // picture upright.
        DrawTextureRec(painted.texture, {0, 0, 64, -32}, {100, 100}, kWhite);
        DrawCircleV({640, 360}, 80, kAmber);
        DrawTextEx(GetFontDefault(), "INTEGRITY 3", {300, 500}, 40, 4, kWhite);
        EndDrawing();
        Picture shown(testingLoadPresentedFrame());
        std::vector<Color> pixels;
        // A failed read gives an empty list. samePixels() would call two empty lists equal, so a
        // caller has to check one of them for emptiness first.
        if (shown.image.data == nullptr) return pixels;
        for (int y = 0; y < shown.image.height; ++y) {
            for (int x = 0; x < shown.image.width; ++x) pixels.push_back(shown.at(x, y));
        }
        return pixels;
    }

    RenderTexture2D painted = {};
};

// Comparing the sizes first keeps the index in range for both lists. Alpha is left out of the
// comparison.
bool samePixels(const std::vector<Color>& a, const std::vector<Color>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    }
    return true;
}

TEST_F(GraphicsRebuild, TheSameFrameDrawsTheSamePictureOnceTheContextIsBack) {
    painted = LoadRenderTexture(64, 32);
    ASSERT_NE(painted.id, 0u);
    SetTextureFilter(painted.texture, TEXTURE_FILTER_POINT);
    paint();
    // This frame's pixels are dropped and the next frame's kept. The same pair follows the
    // restore, so both compared pictures are the second frame after a paint().
    frame();
    const std::vector<Color> before = frame();
    ASSERT_FALSE(before.empty());
    const int resets = GetGraphicsResetCount();

    testingLoseGraphics();
    EXPECT_EQ(GetGraphicsResetCount(), resets) << "nothing is back yet";
    ASSERT_TRUE(testingRestoreGraphics());
    EXPECT_EQ(GetGraphicsResetCount(), resets + 1);
    paint();  // the game's part: render textures come back cleared
    frame();
    EXPECT_TRUE(samePixels(frame(), before));
    EXPECT_EQ(testingTakeGlErrors(), 0);
}

TEST_F(GraphicsRebuild, RenderTexturesComeBackUnderTheirIdsCleared) {
    painted = LoadRenderTexture(64, 32);
    ASSERT_NE(painted.id, 0u);
    paint();
    const unsigned int id = painted.id;
    testingLoseGraphics();
    ASSERT_TRUE(testingRestoreGraphics());
    // Read before paint() runs again, so the pixels are what the restore itself left.
    Picture cleared(LoadImageFromTexture(painted.texture));
    ASSERT_NE(cleared.image.data, nullptr) << "the id " << id << " no longer names a texture";
    int unclear = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color c = cleared.at(x, y);
            // The OR is non-zero if any channel is, so cleared means transparent black: an opaque
            // black pixel (0, 0, 0, 255) counts as unclear.
            unclear += (c.r | c.g | c.b | c.a) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(unclear, 0) << "the old picture survived the lost context";
    paint();
    Picture repainted(LoadImageFromTexture(painted.texture));
    ASSERT_NE(repainted.image.data, nullptr);
    ImageFlipVertical(&repainted.image);
    // Once flipped, (5, 5) lies in the red block at the top left and (40, 20) in the blue one,
    // which spans x 32 to 63 and y 16 to 31.
    EXPECT_EQ(repainted.at(5, 5).r, 255);
    EXPECT_EQ(repainted.at(40, 20).b, 255);
    EXPECT_EQ(testingTakeGlErrors(), 0);
}

TEST_F(GraphicsRebuild, WhileTheContextIsGoneDrawingDoesNothingAndTexturesCanStillBeFreed) {
    painted = LoadRenderTexture(64, 32);
    ASSERT_NE(painted.id, 0u);
    testingLoseGraphics();
    paint();
    frame();
    RenderTexture2D none = LoadRenderTexture(16, 16);
    EXPECT_EQ(none.id, 0u) << "made without a context";
    // A copy of the handle outlives the unload, so the old id can still be asked for after the
    // restore.
    const Texture2D gone = painted.texture;
    UnloadRenderTexture(painted);
    painted = RenderTexture2D{};
    ASSERT_TRUE(testingRestoreGraphics());
    Picture freed(LoadImageFromTexture(gone));
    EXPECT_EQ(freed.image.data, nullptr) << "freed while lost, made again on restore";
    EXPECT_EQ(testingTakeGlErrors(), 0);
}

}  // namespace

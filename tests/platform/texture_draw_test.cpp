// DrawTextureRec: the part of a texture it takes, where it puts it, and the
// flip a negative height asks for (render textures hold their picture upside
// down).
#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

constexpr Color kRed = {255, 0, 0, 255};
constexpr Color kBlue = {0, 0, 255, 255};

using TextureDrawTest = PlatformTest;

struct TextureDrawCase {
    const char* name;
    Rectangle source;
    Vector2 at;
    int redX, redY;  // a pixel that must show the source's red corner
    int blueX, blueY;
};

TEST_F(TextureDrawTest, SourcePartLandsAtThePositionAndANegativeHeightFlips) {
    // An 8 x 4 render texture: red top left 4 x 2, blue bottom right 4 x 2.
    RenderTexture2D source = LoadRenderTexture(8, 4);
    ASSERT_NE(source.id, 0u);
    SetTextureFilter(source.texture, TEXTURE_FILTER_POINT);
    BeginTextureMode(source);
    ClearBackground(kBlack);
    DrawRectangle(0, 0, 4, 2, kRed);
    DrawRectangle(4, 2, 4, 2, kBlue);
    EndTextureMode();
    const TextureDrawCase cases[] = {
        {"negative height: upright", {0, 0, 8, -4}, {10, 20}, 10, 20, 17, 23},
        {"positive height: as GL holds it, upside down", {0, 0, 8, 4}, {10, 20}, 10, 23, 17, 20},
        {"a part: the right half only", {4, 0, 4, -4}, {30, 5}, -1, -1, 33, 8},
    };
    for (const TextureDrawCase& c : cases) {
        Picture p = renderUpright(64, 32, kBlack, [&] {
            DrawTextureRec(source.texture, c.source, c.at, kWhite);
        });
        if (c.redX >= 0) {
            EXPECT_EQ(p.at(c.redX, c.redY).r, 255) << c.name;
            EXPECT_EQ(p.at(c.redX, c.redY).b, 0) << c.name;
        }
        EXPECT_EQ(p.at(c.blueX, c.blueY).b, 255) << c.name;
        EXPECT_EQ(p.at(c.blueX, c.blueY).r, 0) << c.name;
        const int w = static_cast<int>(c.source.width);
        const int h = static_cast<int>(c.source.height < 0 ? -c.source.height : c.source.height);
        // Whole texels, one per pixel: the red quarter is 4 x 2 pixels when the part holds it.
        EXPECT_EQ(p.litCount(), c.redX >= 0 ? 8 : 0) << c.name;
        EXPECT_EQ(p.at(static_cast<int>(c.at.x) + w, static_cast<int>(c.at.y) + h - 1).b, 0)
            << c.name << ": nothing past the part";
        EXPECT_EQ(p.at(static_cast<int>(c.at.x) + w - 1, static_cast<int>(c.at.y) + h).b, 0) << c.name;
    }
    UnloadRenderTexture(source);
}

// DrawTextureRecOpaque replaces what is under it, alpha and all, and a clear
// of the target is dropped only where the picture covers all of it: a camera
// that moves or shrinks it leaves the clear's colour at the bare edge, and
// whatever was drawn before it in the frame stays under it.
TEST_F(TextureDrawTest, AnOpaquePictureReplacesWhatIsUnderAndTheClearOnlyWhereItCovers) {
    constexpr int kSize = 32;
    constexpr Color kGreen = {0, 255, 0, 255};
    constexpr Color kHalfRed = {255, 0, 0, 128};
    // A kSize square texture, all half-transparent red: texels (128, 0, 0, 128).
    RenderTexture2D source = LoadRenderTexture(kSize, kSize);
    ASSERT_NE(source.id, 0u);
    SetTextureFilter(source.texture, TEXTURE_FILTER_POINT);
    BeginTextureMode(source);
    ClearBackground(Color{0, 0, 0, 0});
    DrawRectangle(0, 0, kSize, kSize, kHalfRed);
    EndTextureMode();
    struct OpaqueCase {
        const char* name;
        Vector2 offset;  // camera offset, target 0
        float zoom;
        int bareX, bareY;  // a pixel the picture leaves bare, -1: none
    };
    const OpaqueCase cases[] = {
        {"covering all", {0.0f, 0.0f}, 1.0f, -1, -1},
        {"moved a pixel right", {1.0f, 0.0f}, 1.0f, 0, 10},
        {"moved a pixel down", {0.0f, 1.0f}, 1.0f, 10, 0},
        {"shrunk", {0.0f, 0.0f}, 0.9f, kSize - 1, kSize - 1},
    };
    for (const OpaqueCase& c : cases) {
        Picture p = renderUpright(kSize, kSize, kGreen, [&] {
            Camera2D camera = {};
            camera.offset = c.offset;
            camera.zoom = c.zoom;
            BeginMode2D(camera);
            DrawTextureRecOpaque(source.texture, {0, 0, float(kSize), float(kSize)}, {0, 0});
            EndMode2D();
        });
        // Replaced, not blended over the green: the texel itself.
        EXPECT_NEAR(p.at(kSize / 2, kSize / 2).r, 128, 1) << c.name;
        EXPECT_EQ(p.at(kSize / 2, kSize / 2).g, 0) << c.name;
        EXPECT_NEAR(p.at(kSize / 2, kSize / 2).a, 128, 1) << c.name;
        if (c.bareX >= 0) {
            EXPECT_EQ(p.at(c.bareX, c.bareY).g, 255) << c.name << ": the clear is missing";
            EXPECT_EQ(p.at(c.bareX, c.bareY).r, 0) << c.name;
        }
    }
    // Drawn before the picture in the same frame: under it, where it does not reach.
    Picture before = renderUpright(kSize, kSize, kGreen, [&] {
        DrawRectangle(0, 0, kSize, 4, kBlue);
        Camera2D camera = {};
        camera.offset = {0.0f, 8.0f};
        camera.zoom = 1.0f;
        BeginMode2D(camera);
        DrawTextureRecOpaque(source.texture, {0, 0, float(kSize), float(kSize)}, {0, 0});
        EndMode2D();
    });
    EXPECT_EQ(before.at(5, 2).b, 255);
    EXPECT_EQ(before.at(5, 6).g, 255) << "the clear under a bare strip";
    UnloadRenderTexture(source);
}

}  // namespace

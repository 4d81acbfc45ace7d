// DrawTextureRec: the part of a texture it takes, where it puts it, and the
// flip a negative height asks for (render textures hold their picture upside
// down).
#include "platform/testing.h"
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

}  // namespace

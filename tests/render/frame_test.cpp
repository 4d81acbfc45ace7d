// The composed frame: the shaking camera, the body's blink while hurt and
// which banners show in which mode.
#include <cmath>

#include <gtest/gtest.h>

#include "canvas.h"
#include "game/vector_math.h"
#include "render/palette.h"
#include "render/render.h"

namespace {
// At this clock sin(43 t) = 1: the horizontal swing is at its widest.
const float kWidestSwing = 3.14159265f / 86.0f;

struct CameraCase {
    float trauma;
    bool reduced;
    Vector2 offset;
    float zoom;
};
const CameraCase kCameraCases[] = {
    {0.0f, false, {640.0f, 360.0f}, 1.0f},
    {1.0f, false, {650.0f, 360.0f + 7.0f * std::sin(57.0f * kWidestSwing + 1.7f)}, 1.012f},
    {0.5f, false, {642.5f, 360.0f + 1.75f * std::sin(57.0f * kWidestSwing + 1.7f)}, 1.003f},
    {1.0f, true, {642.2f, 360.0f + 1.54f * std::sin(57.0f * kWidestSwing + 1.7f)}, 1.00264f},
};

// First column from the left, along row y, that the wall's outline lights.
int wallLeftEdge(const Pixels& pixels, int y) {
    for (int x = 250; x < 400; ++x) {
        if (pixels.at(x, y).r > 50) return x;
    }
    return -1;
}

struct EdgeCase {
    float trauma;
    bool reduced;
    int edge;  // px; the wall's left side is at x 300 in the world
};
// A world x lands at (x - 640) * zoom + offset.x.
const EdgeCase kEdgeCases[] = {
    {0.0f, false, 300},
    {1.0f, false, 306},  // 305.92
    {1.0f, true, 301},   // 301.30
};

struct BlinkCase {
    float hurtTimer;
    bool shown;
};
const BlinkCase kBlinkCases[] = {
    {0.0f, true}, {0.05f, false}, {0.07f, true}, {0.1f, true}, {0.13f, false}, {0.2f, true},
};

enum class Motto { None, Cyan, Red };
enum class Cleared { None, Bright, UnderVeil };
struct BannerCase {
    const char* name;
    GameMode mode;
    int chamber;
    float introTimer;
    float clearTimer;
    Motto motto;    // the chamber banner's second line
    Cleared cleared;  // "CHAMBER CLEARED"
};
const BannerCase kBannerCases[] = {
    {"playing, intro", GameMode::Playing, 2, 1.0f, 0.0f, Motto::Cyan, Cleared::None},
    {"playing, intro of chamber 6", GameMode::Playing, 6, 1.0f, 0.0f, Motto::Red, Cleared::None},
    {"playing, no intro", GameMode::Playing, 2, 0.0f, 0.0f, Motto::None, Cleared::None},
    {"paused during the intro", GameMode::Paused, 2, 1.0f, 0.0f, Motto::None, Cleared::None},
    {"won, intro left", GameMode::Won, 2, 1.0f, 0.0f, Motto::None, Cleared::None},
    {"lost, intro left", GameMode::Lost, 2, 1.0f, 0.0f, Motto::None, Cleared::None},
    {"playing, cleared", GameMode::Playing, 2, 0.0f, 1.0f, Motto::None, Cleared::Bright},
    {"paused while cleared", GameMode::Paused, 2, 0.0f, 1.0f, Motto::None, Cleared::UnderVeil},
    {"won while cleared", GameMode::Won, 6, 0.0f, 1.0f, Motto::None, Cleared::UnderVeil},
};
constexpr Vector2 kAimOutOfTheWay = {100.0f, 600.0f};
}  // namespace

TEST(Frame, ShakeCameraFollowsTheSquaredTrauma) {
    for (const CameraCase& c : kCameraCases) {
        SCOPED_TRACE(testing::Message() << "trauma " << c.trauma << (c.reduced ? " reduced" : ""));
        World world = quietWorld();
        world.clock = kWidestSwing;
        world.shakeTrauma = c.trauma;
        world.reduceShake = c.reduced;
        const Camera2D camera = shakeCamera(world);
        EXPECT_FLOAT_EQ(camera.target.x, 640.0f);
        EXPECT_FLOAT_EQ(camera.target.y, 360.0f);
        EXPECT_NEAR(camera.offset.x, c.offset.x, 1e-3);
        EXPECT_NEAR(camera.offset.y, c.offset.y, 1e-3);
        EXPECT_NEAR(camera.zoom, c.zoom, 1e-5);
        EXPECT_FLOAT_EQ(camera.rotation, 0.0f);
    }
}

TEST(Frame, ShakeMovesTheSceneButNotTheHud) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(testing::Message() << "trauma " << c.trauma << (c.reduced ? " reduced" : ""));
        World world = quietWorld();
        world.clock = kWidestSwing;
        world.shakeTrauma = c.trauma;
        world.reduceShake = c.reduced;
        world.walls[0] = {300, 330, 200, 60};
        world.wallCount = 1;
        const Pixels pixels = renderToPixels([&] { drawFrame(world, 1.0f, kAimOutOfTheWay, false); });
        EXPECT_EQ(wallLeftEdge(pixels, 360), c.edge);
        // The first pip of the HUD stays put.
        EXPECT_GT(pixels.at(157, 681).r, 200);
        EXPECT_LT(pixels.at(155, 681).r, 100);
    }
}

TEST(Frame, HurtBodyBlinksEverySixteenthOfASecond) {
    for (const BlinkCase& c : kBlinkCases) {
        World world = quietWorld();
        world.body.pos = world.body.prevPos = {640.0f, 500.0f};
        world.hurtTimer = c.hurtTimer;
        const Pixels pixels = renderToPixels([&] { drawScene(world, 1.0f); });
        // Inside the white core, clear of the cross-bar through the centre.
        const Color core = pixels.at(644, 497);
        EXPECT_EQ(core.r > 200 && core.g > 200 && core.b > 200, c.shown)
            << "hurtTimer " << c.hurtTimer;
    }
}

TEST(Frame, BannersShowOnlyWhereTheyBelong) {
    for (const BannerCase& c : kBannerCases) {
        SCOPED_TRACE(c.name);
        World world = quietWorld();
        world.mode = c.mode;
        world.chamber = c.chamber;
        world.introTimer = c.introTimer;
        world.clearTimer = c.clearTimer;
        const Pixels pixels = renderToPixels([&] { drawFrame(world, 1.0f, kAimOutOfTheWay, false); });

        // The motto line, y 360..378, is clear of every panel line.
        const bool cyan = anyPixel(pixels, 400, 360, 880, 378,
                                   [](Color p) { return p.g > 150 && p.b > 150 && p.r < 150; });
        const bool red = anyPixel(pixels, 400, 360, 880, 378,
                                  [](Color p) { return p.r > 150 && p.g < 120; });
        const bool anyInk = anyPixel(pixels, 400, 360, 880, 378,
                                     [](Color p) { return p.r > 25 || p.g > 25; });
        EXPECT_EQ(cyan, c.motto == Motto::Cyan);
        EXPECT_EQ(red, c.motto == Motto::Red);
        EXPECT_EQ(anyInk, c.motto != Motto::None);

        // The cleared banner's upper half, y 318..333, lies between the
        // panel's title and subtitle; under the veil it is dim but there.
        const auto greenAbove = [&](int level) {
            return anyPixel(pixels, 400, 318, 880, 333, [level](Color p) {
                return p.g > level && p.g > p.r + 15 && p.g > p.b + 10;
            });
        };
        EXPECT_EQ(greenAbove(25), c.cleared != Cleared::None);
        EXPECT_EQ(greenAbove(100), c.cleared == Cleared::Bright);
    }
}

TEST(Frame, ShakeLabelNamesTheSetting) {
    for (bool reduced : {false, true}) {
        World world = quietWorld();
        world.reduceShake = reduced;
        const char* label = reduced ? "SHAKE: REDUCED" : "SHAKE: FULL";
        const float width = MeasureTextEx(GetFontDefault(), label, 10.0f, 1.0f).x;
        const Pixels pixels = renderToPixels([&] { drawFrame(world, 1.0f, kAimOutOfTheWay, false); });
        const auto ink = [](Color p) { return p.b > 60; };
        // Ink reaches the label's last glyph and stops there.
        EXPECT_TRUE(anyPixel(pixels, 1135 + int(width) - 6, 7, 1135 + int(width), 17, ink)) << label;
        EXPECT_FALSE(anyPixel(pixels, 1135 + int(width) + 1, 7, 1135 + int(width) + 12, 17, ink))
            << label;
    }
}

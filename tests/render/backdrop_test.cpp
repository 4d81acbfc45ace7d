// The backdrop drawn from its texture is the backdrop drawn as shapes, still
// and under the shaking camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "canvas.h"
#include "game/vector_math.h"
#include "render/palette.h"
#include "render/render.h"

namespace {

struct BackdropCase {
    const char* name;
    float trauma;  // 0: the camera stands still
    float clock;   // s, where the shake is in its swing
    int largest;   // levels a pixel may differ by
    double meanLevels;  // the mean difference, green, signed: the same weight
};

// Texel for pixel: still, the texture is exactly the shapes' picture. Moved
// and zoomed by the shake a fraction of a pixel, the shapes' faint lines
// spread over the two rows or columns they straddle while the texture's land
// whole on the nearest one: no pixel differs by more than a line's own
// contrast (9 levels), and on the whole the two weigh the same.
TEST(Backdrop, FromItsTextureIsThePictureOfTheShapes) {
    const BackdropCase cases[] = {
        {"still", 0.0f, 0.0f, 0, 0.0},
        {"shaking", 0.8f, 0.37f, 9, 0.3},
        {"shaking the other way", 1.0f, 1.9f, 9, 0.3},
    };
    for (const BackdropCase& c : cases) {
        World world = quietWorld();
        world.shakeTrauma = c.trauma;
        world.clock = c.clock;
        auto draw = [&] {
            BeginMode2D(shakeCamera(world));
            drawBackdrop(world);
            EndMode2D();
        };
        const Pixels shapes = renderToPixels(draw);
        loadBackdrop();
        const Pixels textured = renderToPixels(draw);
        unloadBackdrop();
        ASSERT_EQ(shapes.width, textured.width);
        double signedSum = 0.0;
        int largest = 0;
        for (int y = 0; y < shapes.height; ++y) {
            for (int x = 0; x < shapes.width; ++x) {
                const Color a = shapes.at(x, y);
                const Color b = textured.at(x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                largest = std::max(largest, d);
                signedSum += a.g - b.g;
            }
        }
        EXPECT_LE(largest, c.largest) << c.name;
        EXPECT_LE(std::abs(signedSum) / (double(shapes.width) * shapes.height), c.meanLevels)
            << c.name;
    }
    const Pixels after = renderToPixels([] { drawBackdrop(quietWorld()); });
    EXPECT_GT(after.at(640, 360).b, 0) << "unloaded, the shapes are drawn again";
}

}  // namespace

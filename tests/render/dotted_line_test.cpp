// The preview's dotted line: a dot every 16 px from the start, none on the
// end point, nothing at all for a line shorter than 1 px.
#include <vector>

#include <gtest/gtest.h>

#include "canvas.h"
#include "render/render.h"

namespace {
struct DotCase {
    const char* name;
    float length;                 // px along +x from (100, 100)
    std::vector<int> dotsAt;      // x of each dot
    std::vector<int> emptyAt;     // x where no dot may be
};

const DotCase kDotCases[] = {
    {"under 1 px", 0.9f, {}, {100}},
    {"exactly 16 px", 16.0f, {100}, {116}},
    {"exactly 32 px", 32.0f, {100, 116}, {132}},
    {"40 px", 40.0f, {100, 116, 132}, {108, 124, 140}},
};

bool lit(Color c) { return c.r > 40; }
}  // namespace

TEST(DottedLine, PlacesDotsEvery16PxFromTheStart) {
    for (const DotCase& c : kDotCases) {
        const Pixels pixels = renderToPixels(
            [&] { drawDottedLine({100.0f, 100.0f}, {100.0f + c.length, 100.0f}, {255, 255, 255, 255}); });
        for (int x : c.dotsAt) EXPECT_TRUE(lit(pixels.at(x, 100))) << c.name << ", x " << x;
        for (int x : c.emptyAt) EXPECT_FALSE(lit(pixels.at(x, 100))) << c.name << ", x " << x;
    }
}

// The first dot is drawn at half strength, the dots fade toward the end.
TEST(DottedLine, DotsFadeTowardTheEnd) {
    const Pixels pixels =
        renderToPixels([] { drawDottedLine({100.0f, 100.0f}, {420.0f, 100.0f}, {255, 255, 255, 255}); });
    EXPECT_NEAR(pixels.at(100, 100).r, 127, 3);
    EXPECT_LT(pixels.at(404, 100).r, pixels.at(100, 100).r - 50);
}

// Hazard stripes slant across a wall's short side: wide walls get stripes
// leaning down to the right along x, upright and square walls get stripes
// running down them along y, and walls with a long side of 17 px or less get
// none.
#include <gtest/gtest.h>

#include "canvas.h"
#include "render/draw_frame.h"

namespace {
struct StripeProbe {
    const char* name;
    Rectangle wall;
    Vector2 point;
    bool striped;
};

// Each wall is probed where its own stripes fall and where stripes of the
// other orientation would.
const StripeProbe kProbes[] = {
    {"wide, on its first stripe", {200, 300, 200, 30}, {219, 315}, true},
    {"wide, where a downward stripe would be", {200, 300, 200, 30}, {300, 319}, false},
    {"upright, on its first stripe", {600, 200, 30, 200}, {615, 219}, true},
    {"upright, where a sideways stripe would be", {600, 200, 30, 200}, {619, 300}, false},
    {"square, on its first stripe", {900, 300, 60, 60}, {930, 319}, true},
    {"square, where a sideways stripe would be", {900, 300, 60, 60}, {916, 319}, false},
    {"long side 17: none", {300, 500, 17, 12}, {312, 505}, false},
    {"long side 18: one", {300, 560, 18, 12}, {313, 564}, true},
};
}  // namespace

TEST(Walls, StripesFollowTheLongSide) {
    for (const StripeProbe& probe : kProbes) {
        World world = quietWorld();
        world.walls[0] = probe.wall;
        world.wallCount = 1;
        const Pixels pixels = renderToPixels([&] { drawWalls(world); });
        const Color c = pixels.at(int(probe.point.x), int(probe.point.y));
        // The slab is (21, 26, 42); a stripe over it reaches a red of about 90.
        if (probe.striped) {
            EXPECT_GT(c.r, 60) << probe.name;
        } else {
            EXPECT_LT(c.r, 35) << probe.name;
            EXPECT_GT(c.b, 30) << probe.name << ": probe is off the slab";
        }
    }
}

// Hazard stripes slant across a wall's short side: wide walls get stripes
// leaning down to the right along x, upright and square walls get stripes
// running down them along y, and walls with a long side of 17 px or less get
// none.
#include <gtest/gtest.h>

#include "canvas.h"
#include "render/render.h"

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

// The shadow falls 7 px right and 8 px down: beside the slab it darkens the
// ground once, the same in its right band, its bottom band and the corner
// where they meet, and leaves the ground alone above and past it. A slab
// thinner than the offset hides none of its shadow.
TEST(Walls, ShadowDarkensTheGroundOnceBesideTheSlab) {
    struct Probe {
        const char* name;
        Rectangle wall;
        Vector2 point;
        bool shaded;
    };
    const Rectangle wide = {200, 300, 200, 30};
    const Rectangle thin = {600, 200, 5, 60};
    const Probe probes[] = {
        {"right band", wide, {403, 315}, true},
        {"bottom band", wide, {300, 334}, true},
        {"corner", wide, {403, 334}, true},
        {"bottom band's start", wide, {208, 334}, true},
        {"above the right band", wide, {403, 303}, false},
        {"past the right band", wide, {409, 315}, false},
        {"left of the bottom band", wide, {205, 334}, false},
        {"below the bottom band", wide, {300, 340}, false},
        {"a thin slab's whole shadow", thin, {609, 240}, true},
        {"between a thin slab and its shadow", thin, {606, 240}, false},
    };
    constexpr Color kGround = {120, 120, 120, 255};
    int shaded = -1;  // the red of the first shaded probe
    for (const Probe& probe : probes) {
        World world = quietWorld();
        world.walls[0] = probe.wall;
        world.wallCount = 1;
        const Pixels pixels = renderToPixels([&] {
            DrawRectangle(0, 0, 1280, 720, kGround);
            drawWalls(world);
        });
        const Color c = pixels.at(int(probe.point.x), int(probe.point.y));
        if (!probe.shaded) {
            EXPECT_EQ(c.r, kGround.r) << probe.name;
            continue;
        }
        EXPECT_LT(c.r, kGround.r - 30) << probe.name;
        if (shaded < 0) shaded = c.r;
        EXPECT_NEAR(c.r, shaded, 1) << probe.name << ": shaded once, like the others";
    }
}

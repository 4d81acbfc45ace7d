// The shape calls, drawn white on black into a render texture and read back.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

constexpr float kCentre = 64.0f;
constexpr int kCanvas = 128;

// The pixel under the point at angle a (degrees, clockwise from +x on screen)
// and distance r from the canvas centre.
struct PixelPos {
    int x;
    int y;
};

PixelPos polar(float angleDeg, float r) {
    float a = angleDeg * 3.14159265f / 180.0f;
    return PixelPos{static_cast<int>(std::floor(kCentre + r * std::cos(a))),
                    static_cast<int>(std::floor(kCentre + r * std::sin(a)))};
}

struct Box {
    int left, top, right, bottom;  // inclusive pixel bounds of the lit pixels
    int count;
};

Box litBox(const Picture& p) {
    Box box = {p.image.width, p.image.height, -1, -1, 0};
    for (int y = 0; y < p.image.height; ++y) {
        for (int x = 0; x < p.image.width; ++x) {
            if (!p.lit(x, y)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

void expectBox(const Box& got, const Box& want, const std::string& name) {
    EXPECT_EQ(got.count, want.count) << name;
    if (want.count == 0) return;
    EXPECT_EQ(got.left, want.left) << name;
    EXPECT_EQ(got.top, want.top) << name;
    EXPECT_EQ(got.right, want.right) << name;
    EXPECT_EQ(got.bottom, want.bottom) << name;
}

using ShapesTest = PlatformTest;

struct ArcCase {
    const char* name;
    float inner;
    float start;
    float end;
    std::vector<PixelPos> lit;
    std::vector<PixelPos> dark;
};

TEST_F(ShapesTest, RingAnglesGrowClockwiseFromPlusXAndCoverExactlyTheArc) {
    const ArcCase cases[] = {
        {"0..90 is the lower right quadrant", 0.0f, 0.0f, 90.0f,
         {polar(45, 30), polar(3, 40), polar(87, 40)},
         {polar(-45, 30), polar(135, 30), polar(225, 30), polar(-3, 40), polar(93, 40)}},
        {"90..0 is swapped into 0..90", 0.0f, 90.0f, 0.0f, {polar(45, 30)}, {polar(-45, 30)}},
        {"-90..0 is the upper right quadrant", 0.0f, -90.0f, 0.0f,
         {polar(-45, 30)}, {polar(45, 30), polar(-135, 30)}},
        {"a 280 degree arc leaves its gap", 0.0f, 45.0f, 325.0f,
         {polar(180, 40), polar(50, 40), polar(320, 40)}, {polar(0, 40), polar(30, 40)}},
        {"an inner radius leaves the middle empty", 20.0f, 0.0f, 360.0f,
         {polar(0, 35), polar(90, 35), polar(200, 35)}, {polar(0, 10), polar(180, 10), polar(0, 55)}},
    };
    for (const ArcCase& c : cases) {
        Picture p = renderUpright(kCanvas, kCanvas, kBlack, [&] {
            DrawRing(Vector2{kCentre, kCentre}, c.inner, 50.0f, c.start, c.end, 4, kWhite);
        });
        for (PixelPos q : c.lit) EXPECT_TRUE(p.lit(q.x, q.y)) << c.name << " at " << q.x << "," << q.y;
        for (PixelPos q : c.dark) EXPECT_FALSE(p.lit(q.x, q.y)) << c.name << " at " << q.x << "," << q.y;
    }
}

struct PolyCase {
    const char* name;
    int sides;
    float rotation;
    PixelPos lit;
    PixelPos dark;
};

TEST_F(ShapesTest, PolygonRotationTurnsClockwiseFromPlusX) {
    const PolyCase cases[] = {
        {"triangle with a corner along +x", 3, 0.0f, polar(0, 40), polar(180, 40)},
        {"triangle turned 90 points down", 3, 90.0f, polar(90, 40), polar(0, 40)},
        {"triangle turned -90 points up", 3, -90.0f, polar(-90, 40), polar(90, 40)},
    };
    for (const PolyCase& c : cases) {
        Picture p = renderUpright(kCanvas, kCanvas, kBlack, [&] {
            DrawPoly(Vector2{kCentre, kCentre}, c.sides, 45.0f, c.rotation, kWhite);
        });
        EXPECT_TRUE(p.lit(c.lit.x, c.lit.y)) << c.name;
        EXPECT_FALSE(p.lit(c.dark.x, c.dark.y)) << c.name;
    }
}

TEST_F(ShapesTest, PolygonOutlineLiesInsideTheRadiusWithTheGivenThickness) {
    // A square with corners at 45 degrees: its right side is at the apothem
    // 40 cos 45 = 28.3 px, the 4 px outline spans 24.3 .. 28.3 px along +x.
    Picture p = renderUpright(kCanvas, kCanvas, kBlack, [] {
        DrawPolyLinesEx(Vector2{kCentre, kCentre}, 4, 40.0f, 45.0f, 4.0f, kWhite);
    });
    const int y = static_cast<int>(kCentre);
    const int x0 = static_cast<int>(kCentre);
    EXPECT_FALSE(p.lit(x0 + 23, y));
    EXPECT_TRUE(p.lit(x0 + 25, y));
    EXPECT_TRUE(p.lit(x0 + 27, y));
    EXPECT_FALSE(p.lit(x0 + 29, y));
    EXPECT_FALSE(p.lit(x0, y));
}

struct BoxCase {
    const char* name;
    std::function<void()> draw;
    Box want;
};

TEST_F(ShapesTest, RectanglesAndLinesCoverExactlyTheirPixels) {
    const BoxCase cases[] = {
        {"DrawRectangle", [] { DrawRectangle(5, 7, 10, 4, kWhite); }, {5, 7, 14, 10, 40}},
        {"DrawRectangleRec", [] { DrawRectangleRec(Rectangle{5, 7, 10, 4}, kWhite); }, {5, 7, 14, 10, 40}},
        {"horizontal DrawLine covers row y, both ends", [] { DrawLine(2, 5, 20, 5, kWhite); },
         {2, 5, 20, 5, 19}},
        {"DrawLine drawn backwards", [] { DrawLine(20, 5, 2, 5, kWhite); }, {2, 5, 20, 5, 19}},
        {"vertical DrawLine covers column x", [] { DrawLine(7, 3, 7, 30, kWhite); }, {7, 3, 7, 30, 28}},
        {"a grid line across the whole canvas", [] { DrawLine(0, 9, kCanvas, 9, kWhite); },
         {0, 9, kCanvas - 1, 9, kCanvas}},
        {"zero-length DrawLine is one pixel", [] { DrawLine(4, 4, 4, 4, kWhite); }, {4, 4, 4, 4, 1}},
        {"DrawLineEx is centred and has no caps",
         [] { DrawLineEx(Vector2{10, 20}, Vector2{50, 20}, 4.0f, kWhite); }, {10, 18, 49, 21, 160}},
        {"zero-length DrawLineEx draws nothing",
         [] { DrawLineEx(Vector2{10, 20}, Vector2{10, 20}, 4.0f, kWhite); }, {0, 0, 0, 0, 0}},
        {"DrawRectangleLinesEx stays inside the rectangle",
         [] { DrawRectangleLinesEx(Rectangle{10, 10, 30, 20}, 3.0f, kWhite); },
         {10, 10, 39, 29, 30 * 20 - 24 * 14}},
        {"a border thicker than half the rectangle fills it once",
         [] { DrawRectangleLinesEx(Rectangle{10, 10, 8, 6}, 5.0f, kWhite); }, {10, 10, 17, 15, 48}},
    };
    for (const BoxCase& c : cases) {
        Picture p = renderUpright(kCanvas, kCanvas, kBlack, c.draw);
        expectBox(litBox(p), c.want, c.name);
    }
}

// A frame of many shapes is one run, drawn in several pieces, with quads
// moved to whole pairs of triangles past the odd ones of a fan: every quad is
// there, whole, and nothing lies between them.
TEST_F(ShapesTest, ARunOfThousandsOfQuadsAndFansDrawsEveryOne) {
    constexpr int kPitch = 3, kColumns = 42, kRows = 34;  // 2 x 2 squares, 1 px apart
    constexpr int kFanRow = 118;                           // the triangles' strip, below the grid
    Picture p = renderUpright(kCanvas, kCanvas, kBlack, [] {
        for (int i = 0; i < kColumns * kRows; ++i) {
            DrawRectangle(kPitch * (i % kColumns), kPitch * (i / kColumns), 2, 2, kWhite);
            if (i % 5 == 0) {  // three triangles: the next square starts on an odd one
                DrawPoly(Vector2{4.0f + (i / 5) % 120, float(kFanRow)}, 3, 4.0f, 0.0f, kWhite);
            }
        }
    });
    int lit = 0, wrong = 0;
    for (int y = 0; y < kPitch * kRows; ++y) {
        for (int x = 0; x < kCanvas; ++x) {
            const bool inSquare = x < kPitch * kColumns && x % kPitch != 2 && y % kPitch != 2;
            if (p.lit(x, y)) ++lit;
            if (p.lit(x, y) != inSquare) ++wrong;
        }
    }
    EXPECT_EQ(lit, kColumns * kRows * 4);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(p.lit(5, kFanRow));
}

TEST_F(ShapesTest, RectangleBorderLeavesTheInsideUntouched) {
    Picture p = renderUpright(kCanvas, kCanvas, kBlack,
                              [] { DrawRectangleLinesEx(Rectangle{10, 10, 30, 20}, 3.0f, kWhite); });
    EXPECT_TRUE(p.lit(12, 20));
    EXPECT_FALSE(p.lit(13, 20));
    EXPECT_TRUE(p.lit(25, 12));
    EXPECT_FALSE(p.lit(25, 13));
    EXPECT_TRUE(p.lit(37, 20));
    EXPECT_FALSE(p.lit(36, 20));
    EXPECT_TRUE(p.lit(25, 27));
    EXPECT_FALSE(p.lit(25, 26));
}

TEST_F(ShapesTest, GradientCornersFollowTopLeftBottomLeftBottomRightTopRight) {
    const Color red = {255, 0, 0, 255};
    const Color green = {0, 255, 0, 255};
    const Color blue = {0, 0, 255, 255};
    Picture p = renderUpright(64, 64, kBlack, [&] {
        DrawRectangleGradientEx(Rectangle{0, 0, 64, 64}, red, green, blue, kWhite);
    });
    struct Corner {
        int x, y;
        Color want;
    };
    const Corner corners[] = {{0, 0, red}, {0, 63, green}, {63, 63, blue}, {63, 0, kWhite}};
    for (const Corner& c : corners) {
        Color got = p.at(c.x, c.y);
        EXPECT_NEAR(got.r, c.want.r, 12) << c.x << "," << c.y;
        EXPECT_NEAR(got.g, c.want.g, 12) << c.x << "," << c.y;
        EXPECT_NEAR(got.b, c.want.b, 12) << c.x << "," << c.y;
    }
}

TEST_F(ShapesTest, CirclesAreRoundAtTheirRadius) {
    Picture disc = renderUpright(kCanvas, kCanvas, kBlack,
                                 [] { DrawCircleV(Vector2{kCentre, kCentre}, 40.0f, kWhite); });
    EXPECT_NEAR(disc.litCount(), 3.14159265 * 40 * 40, 0.015 * 3.14159265 * 40 * 40);
    for (float a : {0.0f, 37.0f, 90.0f, 200.0f, 300.0f}) {
        PixelPos in = polar(a, 38.5f);
        PixelPos out = polar(a, 41.5f);
        EXPECT_TRUE(disc.lit(in.x, in.y)) << a;
        EXPECT_FALSE(disc.lit(out.x, out.y)) << a;
    }

    // A one-pixel outline about a pixel centre: radius 30 lights the pixel 30
    // columns right of the centre pixel and none of its neighbours.
    Picture outline = renderUpright(kCanvas, kCanvas, kBlack,
                                    [] { DrawCircleLinesV(Vector2{64.5f, 64.5f}, 30.0f, kWhite); });
    EXPECT_TRUE(outline.lit(94, 64));
    EXPECT_FALSE(outline.lit(93, 64));
    EXPECT_FALSE(outline.lit(95, 64));
    EXPECT_TRUE(outline.lit(64, 34));
    EXPECT_NEAR(outline.litCount(), 2 * 3.14159265 * 30, 0.1 * 2 * 3.14159265 * 30);
}

TEST_F(ShapesTest, RoundedRectangleRadiusIsRoundnessTimesHalfTheShortSide) {
    // 40 x 20 at roundness 1: corner radius 10, so the short sides are half circles.
    Picture p = renderUpright(64, 40, kBlack, [] {
        DrawRectangleRounded(Rectangle{10, 10, 40, 20}, 1.0f, 6, kWhite);
    });
    EXPECT_FALSE(p.lit(10, 10));
    EXPECT_FALSE(p.lit(12, 12));
    EXPECT_TRUE(p.lit(20, 10));
    EXPECT_TRUE(p.lit(10, 20));
    EXPECT_TRUE(p.lit(49, 20));
    EXPECT_FALSE(p.lit(49, 29));
    EXPECT_NEAR(p.litCount(), 800 - (4 - 3.14159265) * 100, 16);
}

struct CameraCase {
    const char* name;
    Camera2D camera;
    Vector2 world;
    Vector2 screen;
};

TEST_F(ShapesTest, Camera2DMapsTargetToOffsetThenZoomsAndTurnsClockwise) {
    const CameraCase cases[] = {
        {"identity", {{0, 0}, {0, 0}, 0.0f, 1.0f}, {30, 40}, {30, 40}},
        {"target lands on offset", {{64, 64}, {10, 10}, 0.0f, 1.0f}, {20, 10}, {74, 64}},
        {"zoom scales about the target", {{64, 64}, {10, 10}, 0.0f, 2.0f}, {20, 10}, {84, 64}},
        {"rotation 90 turns +x to down", {{64, 64}, {10, 10}, 90.0f, 2.0f}, {20, 10}, {64, 84}},
        {"rotation -90 turns +x to up", {{64, 64}, {10, 10}, -90.0f, 1.0f}, {20, 10}, {64, 54}},
    };
    for (const CameraCase& c : cases) {
        Picture p = renderUpright(kCanvas, kCanvas, kBlack, [&] {
            BeginMode2D(c.camera);
            DrawRectangleRec(Rectangle{c.world.x - 1, c.world.y - 1, 2, 2}, kWhite);
            EndMode2D();
            DrawRectangle(120, 120, 4, 4, kWhite);  // after EndMode2D: untransformed
        });
        double sx = 0;
        double sy = 0;
        int n = 0;
        for (int y = 0; y < 110; ++y) {
            for (int x = 0; x < 110; ++x) {
                if (!p.lit(x, y)) continue;
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
        ASSERT_GT(n, 0) << c.name;
        EXPECT_NEAR(sx / n, c.screen.x, 0.5) << c.name;
        EXPECT_NEAR(sy / n, c.screen.y, 0.5) << c.name;
        EXPECT_TRUE(p.lit(121, 121)) << c.name;
    }
}

// Smooth edges: the shade of a pixel follows how far its centre lies from
// the true edge, across one pixel, for every shape that is not on whole pixels.
TEST_F(ShapesTest, SmoothEdgesFadeAcrossOnePixelAtTheTrueEdge) {
    ASSERT_TRUE(testingSmoothEdges());
    struct EdgeCase {
        const char* name;
        std::function<void()> draw;
        int x, y;      // pixel to read
        int want;      // red, 0..255
        int tolerance;
    };
    // A disc about a pixel corner with radius 40.6: the pixel 40 columns right
    // of the corner has its centre 40.5 out, 0.1 px inside the edge, shade
    // 0.5 + 0.1.
    const Vector2 corner = {64.0f, 64.0f};
    auto disc = [corner] { DrawCircleV(corner, 40.6f, kWhite); };
    const EdgeCase cases[] = {
        {"disc, 1.1 px inside the edge", disc, 64 + 39, 64, 255, 0},
        {"disc, 0.1 px inside", disc, 64 + 40, 64, int(0.6f * 255), 16},
        {"disc, 0.9 px outside", disc, 64 + 41, 64, 0, 0},
        {"a segment along x at half-pixel offset covers half of each row",
         [] { DrawLineEx(Vector2{10, 20}, Vector2{50, 20}, 3.0f, kWhite); }, 30, 18, 128, 12},
        {"the segment's middle row is full", [] { DrawLineEx(Vector2{10, 20}, Vector2{50, 20}, 3.0f, kWhite); },
         30, 19, 255, 0},
        {"a rectangle off the pixel grid is partly covered at its edge",
         [] { DrawRectangleRec(Rectangle{10.25f, 10.0f, 20.0f, 8.0f}, kWhite); }, 10, 12,
         int(0.75f * 255), 12},
        {"a rectangle on whole pixels keeps hard edges",
         [] { DrawRectangleRec(Rectangle{10.0f, 10.0f, 20.0f, 8.0f}, kWhite); }, 10, 12, 255, 0},
    };
    for (const EdgeCase& c : cases) {
        Picture p = renderUpright(kCanvas, kCanvas, kBlack, c.draw);
        EXPECT_NEAR(p.at(c.x, c.y).r, c.want, c.tolerance) << c.name;
    }
}

// Whether an edge is on whole pixels is decided where it lands: under a
// camera moved or zoomed by a fraction of a pixel, a rectangle and a line
// drawn on whole pixels fade at their edges by how far the camera moved them,
// so they slide smoothly instead of jumping a pixel at a time.
TEST_F(ShapesTest, EdgesOnWholePixelsSmoothWhereTheCameraMovesThemOff) {
    ASSERT_TRUE(testingSmoothEdges());
    struct CameraEdgeCase {
        const char* name;
        Vector2 offset;  // camera offset, target 0
        float zoom;
        int x, y;   // pixel to read
        int want;   // red, 0..255
        int tolerance;
    };
    // The rectangle spans x 20..40, y 20..30 in drawing units; the line runs
    // along row 50 from x 10 to 60.
    const CameraEdgeCase cases[] = {
        {"no camera: the rectangle's left column is full", {0.0f, 0.0f}, 1.0f, 20, 25, 255, 0},
        {"no camera: the column before it is empty", {0.0f, 0.0f}, 1.0f, 19, 25, 0, 0},
        {"a whole-pixel shift stays hard", {3.0f, 0.0f}, 1.0f, 23, 25, 255, 0},
        {"a quarter pixel right: the left column is three quarters", {0.25f, 0.0f}, 1.0f, 20, 25,
         191, 14},
        {"a quarter pixel right: the column past the right edge a quarter", {0.25f, 0.0f}, 1.0f,
         40, 25, 64, 14},
        {"a quarter pixel down: the line's row three quarters", {0.0f, 0.25f}, 1.0f, 30, 50, 191,
         14},
        {"a quarter pixel down: the row under the line a quarter", {0.0f, 0.25f}, 1.0f, 30, 51,
         64, 14},
        {"zoomed: the right edge at 40.4 covers 0.4 of its column", {0.0f, 0.0f}, 1.01f, 40, 25,
         102, 14},
    };
    for (const CameraEdgeCase& c : cases) {
        Picture p = renderUpright(kCanvas, kCanvas, kBlack, [&c] {
            Camera2D camera = {};
            camera.offset = c.offset;
            camera.zoom = c.zoom;
            BeginMode2D(camera);
            DrawRectangleRec(Rectangle{20.0f, 20.0f, 20.0f, 10.0f}, kWhite);
            DrawLine(10, 50, 60, 50, kWhite);
            EndMode2D();
        });
        EXPECT_NEAR(p.at(c.x, c.y).r, c.want, c.tolerance) << c.name;
    }
}

// A circle's rim passes through many shades (4x multisampling has three
// between black and white), and a translucent ring shows no seams between
// its segments.
TEST_F(ShapesTest, SmoothRimsHaveManyShadesAndRingsNoSeams) {
    Picture disc = renderUpright(kCanvas, kCanvas, kBlack,
                                 [] { DrawCircleV(Vector2{kCentre, kCentre}, 40.0f, kWhite); });
    bool shade[256] = {};
    for (int y = 0; y < kCanvas; ++y) {
        for (int x = 0; x < kCanvas; ++x) shade[disc.at(x, y).r] = true;
    }
    int levels = 0;
    for (int v = 1; v < 255; ++v) levels += shade[v] ? 1 : 0;
    EXPECT_GE(levels, 20);

    const Color half = {255, 255, 255, 128};
    Picture ring = renderUpright(kCanvas, kCanvas, kBlack, [half] {
        DrawRing(Vector2{kCentre, kCentre}, 20.0f, 40.0f, 0.0f, 360.0f, 36, half);
    });
    int lo = 255;
    int hi = 0;
    for (int y = 0; y < kCanvas; ++y) {
        for (int x = 0; x < kCanvas; ++x) {
            float d = std::hypot(x + 0.5f - kCentre, y + 0.5f - kCentre);
            if (d < 21.5f || d > 38.5f) continue;
            lo = std::min(lo, int(ring.at(x, y).r));
            hi = std::max(hi, int(ring.at(x, y).r));
        }
    }
    EXPECT_NEAR(lo, 128, 1);
    EXPECT_NEAR(hi, 128, 1);
}

// Shapes thinner than a pixel keep their weight: the shades of a hairline
// add up to its area.
TEST_F(ShapesTest, ThinShapesKeepTheirWeight) {
    struct WeightCase {
        const char* name;
        std::function<void()> draw;
        double area;  // px
    };
    const WeightCase cases[] = {
        {"a diagonal line 0.5 px thick",
         [] { DrawLineEx(Vector2{20, 20}, Vector2{100, 80}, 0.5f, kWhite); }, 100 * 0.5},
        {"a ring 0.4 px wide", [] { DrawRing(Vector2{kCentre, kCentre}, 30.0f, 30.4f, 0, 360, 0, kWhite); },
         3.14159265 * (30.4 * 30.4 - 30.0 * 30.0)},
        {"a dot 0.3 px across", [] { DrawCircleV(Vector2{40.3f, 40.6f}, 0.3f, kWhite); },
         3.14159265 * 0.09},
    };
    for (const WeightCase& c : cases) {
        Picture p = renderUpright(kCanvas, kCanvas, kBlack, c.draw);
        double sum = 0.0;
        for (int y = 0; y < kCanvas; ++y) {
            for (int x = 0; x < kCanvas; ++x) sum += p.at(x, y).r / 255.0;
        }
        EXPECT_NEAR(sum, c.area, 0.12 * c.area + 0.05) << c.name;
    }
}

TEST_F(ShapesTest, TranslucentDrawingOverAnOpaqueBackgroundStaysOpaque) {
    struct AlphaCase {
        Color background;
        int wantAlpha;
        int wantRed;  // 100/255 of white over the background's red
    };
    const AlphaCase cases[] = {{{10, 20, 30, 255}, 255, 106}, {{0, 0, 0, 0}, 100, 100}};
    for (const AlphaCase& c : cases) {
        Picture p = renderUpright(16, 16, c.background,
                                  [] { DrawRectangle(0, 0, 16, 16, Color{255, 255, 255, 100}); });
        EXPECT_NEAR(p.at(8, 8).a, c.wantAlpha, 1);
        EXPECT_NEAR(p.at(8, 8).r, c.wantRed, 2);
    }
}

}  // namespace

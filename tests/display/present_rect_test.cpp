// Where the 1280 x 720 picture goes on windows of every shape and scale
// factor, where the pointer lands in the game, how large the frame's buffer
// is, and where a window opens on a display. No window: the arithmetic alone.
#include <gtest/gtest.h>

#include "platform/core/present_rect.h"

namespace {

// Tables of hand-worked cases drive the sizing and mapping functions, and each case's name is
// attached to its checks so a failure points to its row. The mapping table is shared by three
// tests, which check the picture rectangle, the pointer conversion both ways, and the picture's
// corners, so editing a row there changes what all three expect. The later tables cover the size
// of the frame's buffer, the placing of a new window and the drawing ratio of a web page. Expected
// values are written out as literals rather than computed with the functions under test, and some
// encode rounding down to whole pixels.
constexpr PixelSize kGame = {1280, 720};

// Gives a form such as "0,75 800x450", so one string comparison covers all four numbers and a
// failure prints both rectangles whole.
std::string str(PresentRect r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

std::string str(PixelSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

void expectRect(PresentRect got, PresentRect want, const std::string& name) {
    EXPECT_EQ(str(got), str(want)) << name;
}

// Pointer positions are in window units but the picture is in drawable pixels, and the two differ
// at 2x. In "2x tall, over the top bar", pointer y 10 is pixel 20, which is 130 above the
// picture's top at 150; 130 * 720 / 900 gives game y -104.
struct MappingCase {
    const char* name;
    PixelSize window;    // screen units
    PixelSize drawable;  // pixels
    PresentRect picture;
    Vector2 pointer;     // window units
    Vector2 game;        // where that pointer is in the game
};

// 1x and 2x scale factors; same shape, wider and taller windows; a pointer
// over a bar, which lands outside the drawing.
const MappingCase kMappingCases[] = {
    {"1x same size", {1280, 720}, {1280, 720}, {0, 0, 1280, 720}, {300, 200}, {300, 200}},
    {"2x same size", {1280, 720}, {2560, 1440}, {0, 0, 2560, 1440}, {300, 200}, {300, 200}},
    {"1.5x same size", {1280, 720}, {1920, 1080}, {0, 0, 1920, 1080}, {1279, 719}, {1279, 719}},
    {"1x laptop", {1366, 768}, {1366, 768}, {0, 0, 1365, 768}, {1365, 384},
     {1280.0f, 360.0f}},
    {"1x smaller", {640, 360}, {640, 360}, {0, 0, 640, 360}, {320, 90}, {640, 180}},
    {"1x tall, in the picture", {800, 600}, {800, 600}, {0, 75, 800, 450}, {400, 300}, {640, 360}},
    {"1x tall, over the top bar", {800, 600}, {800, 600}, {0, 75, 800, 450}, {400, 10},
     {640, -104}},
    {"1x tall, over the bottom bar", {800, 600}, {800, 600}, {0, 75, 800, 450}, {0, 590},
     {0, 824}},
    {"2x tall, in the picture", {800, 600}, {1600, 1200}, {0, 150, 1600, 900}, {400, 300},
     {640, 360}},
    {"2x tall, over the top bar", {800, 600}, {1600, 1200}, {0, 150, 1600, 900}, {400, 10},
     {640, -104}},
    {"1x wide, in the picture", {2560, 1080}, {2560, 1080}, {320, 0, 1920, 1080}, {1280, 540},
     {640, 360}},
    {"1x wide, over the left bar", {2560, 1080}, {2560, 1080}, {320, 0, 1920, 1080}, {100, 540},
     {-146.666672f, 360}},
    {"1x wide, over the right bar", {2560, 1080}, {2560, 1080}, {320, 0, 1920, 1080}, {2500, 0},
     {1453.333374f, 0}},
    {"2x wide, in the picture", {1280, 540}, {2560, 1080}, {320, 0, 1920, 1080}, {640, 270},
     {640, 360}},
    {"2x wide, over the left bar", {1280, 540}, {2560, 1080}, {320, 0, 1920, 1080}, {50, 270},
     {-146.666672f, 360}},
};

// Only the drawable decides the picture. For 1366 x 768 the height limits it: 768 * 1280 / 720 is
// 1365.33, cut to 1365, and the one spare pixel halves to an offset of 0, so the bar is on the
// right alone.
TEST(PictureMapping, PictureRectanglePerWindowAndScaleFactor) {
    for (const MappingCase& c : kMappingCases) {
        expectRect(fitPresentRect(kGame.width, kGame.height, c.drawable.width, c.drawable.height),
                   c.picture, c.name);
    }
}

TEST(PictureMapping, PointerToGameAndBack) {
    for (const MappingCase& c : kMappingCases) {
        PresentView view = {kGame, c.window, c.drawable};
        Vector2 game = gameFromWindowPoint(c.pointer, view);
        EXPECT_NEAR(game.x, c.game.x, 1e-3f) << c.name;
        EXPECT_NEAR(game.y, c.game.y, 1e-3f) << c.name;
        // Starts from the table's game point, not the one just computed, so opposite errors in the
        // two conversions cannot cancel out.
        Vector2 back = windowFromGamePoint(c.game, view);
        EXPECT_NEAR(back.x, c.pointer.x, 1e-3f) << c.name;
        EXPECT_NEAR(back.y, c.pointer.y, 1e-3f) << c.name;
    }
}

TEST(PictureMapping, DrawingCornersLandOnThePictureCorners) {
    for (const MappingCase& c : kMappingCases) {
        PresentView view = {kGame, c.window, c.drawable};
        // Window units per drawable pixel, 0.5 at 2x. In "2x wide, in the picture" the left edge
        // at pixel 320 is therefore expected at window x 160, and the right edge at pixel 2240 at
        // 1120.
        float perPixelX = float(c.window.width) / float(c.drawable.width);
        float perPixelY = float(c.window.height) / float(c.drawable.height);
        Vector2 topLeft = windowFromGamePoint({0, 0}, view);
        Vector2 bottomRight = windowFromGamePoint({1280, 720}, view);
        EXPECT_FLOAT_EQ(topLeft.x, c.picture.x * perPixelX) << c.name;
        EXPECT_FLOAT_EQ(topLeft.y, c.picture.y * perPixelY) << c.name;
        EXPECT_FLOAT_EQ(bottomRight.x, (c.picture.x + c.picture.width) * perPixelX) << c.name;
        EXPECT_FLOAT_EQ(bottomRight.y, (c.picture.y + c.picture.height) * perPixelY) << c.name;
    }
}

TEST(PictureMapping, OneToOneWindowMapsEveryPointerExactly) {
    PresentView view = {kGame, kGame, kGame};
    // Steps of 7 and 3 sample the window without visiting every pixel. The comparison is exact,
    // with no tolerance, because at scale 1 with no bars the conversion must not disturb whole
    // numbers.
    for (int y = 0; y < kGame.height; y += 7) {
        for (int x = 0; x < kGame.width; x += 3) {
            Vector2 p = {float(x), float(y)};
            Vector2 g = gameFromWindowPoint(p, view);
            ASSERT_EQ(g.x, p.x) << x << "," << y;
            ASSERT_EQ(g.y, p.y) << x << "," << y;
        }
    }
}

// With a zero size there is no usable scale, so the point must come back unchanged instead of
// turning into an infinity or NaN.
TEST(PictureMapping, EmptyWindowOrDrawableLeavesThePointerAlone) {
    const PresentView views[] = {
        {kGame, {0, 0}, {0, 0}},        // minimised
        {kGame, {1280, 720}, {0, 0}},   // no drawable yet
        {{0, 0}, {1280, 720}, {1280, 720}},  // no window open
    };
    for (const PresentView& view : views) {
        Vector2 g = gameFromWindowPoint({37, 41}, view);
        EXPECT_EQ(g.x, 37.0f);
        EXPECT_EQ(g.y, 41.0f);
    }
}

struct SceneCase {
    PresentRect picture;
    PixelSize limit;
    PixelSize scene;
    bool wholeScale;  // presented exactly rather than filtered
};

// The limit caps the buffer with the shape kept: 7680 x 4320 within 4096 x 4096 becomes 4096 wide
// and 4096 * 720 / 1280 = 2304 high. That is then shown at 1.875, not a whole scale, so it is
// filtered.
const SceneCase kSceneCases[] = {
    {{0, 0, 1280, 720}, {3840, 2160}, {1280, 720}, true},
    {{0, 0, 1365, 768}, {3840, 2160}, {1365, 768}, true},    // drawn at its own size: 1:1
    {{0, 0, 1209, 680}, {3840, 2160}, {1209, 680}, true},    // smaller: drawn at its own size too
    {{0, 0, 800, 450}, {3840, 2160}, {800, 450}, true},
    {{0, 0, 1279, 719}, {3840, 2160}, {1279, 719}, true},
    {{0, 0, 320, 180}, {3840, 2160}, {320, 180}, true},      // the smallest window
    {{0, 0, 2560, 1440}, {3840, 2160}, {2560, 1440}, true},  // 2x display, drawn sharp
    {{0, 0, 3840, 2160}, {3840, 2160}, {3840, 2160}, true},
    {{0, 0, 7680, 4320}, {3840, 2160}, {3840, 2160}, true},  // capped: shown at exactly 2x
    {{0, 0, 5120, 2880}, {3840, 2160}, {3840, 2160}, false}, // capped: 4/3, filtered
    {{0, 0, 7680, 4320}, {4096, 4096}, {4096, 2304}, false}, // a square GL limit
    {{0, 0, 2560, 1440}, {1280, 720}, {1280, 720}, true},
    {{0, 0, 1920, 1080}, {1280, 720}, {1280, 720}, false},
    {{0, 0, 2560, 1439}, {1280, 720}, {1280, 720}, false},   // not quite 2x on one axis
};

TEST(SceneBuffer, FollowsThePictureUpToTheLimitAndPresentsExactlyAtWholeScales) {
    for (const SceneCase& c : kSceneCases) {
        std::string name = str(c.picture) + " within " + str(c.limit);
        PixelSize scene = sceneSizeFor(kGame, c.picture, c.limit);
        EXPECT_EQ(str(scene), str(c.scene)) << name;
        // Takes the computed scene size, so a wrong size can make this check fail as well as the
        // one above.
        EXPECT_EQ(presentsAtWholeScale(scene, c.picture), c.wholeScale) << name;
    }
}

// A remainder test alone would not do here: an empty picture leaves remainder 0, and an empty
// scene cannot be divided by.
TEST(SceneBuffer, NeverExactWhenShrunkOrEmpty) {
    EXPECT_FALSE(presentsAtWholeScale({1280, 720}, {0, 0, 640, 360}));
    EXPECT_FALSE(presentsAtWholeScale({0, 0}, {0, 0, 1280, 720}));
    EXPECT_FALSE(presentsAtWholeScale({1280, 720}, {0, 0, 0, 0}));
}

struct PlaceCase {
    const char* name;
    PresentRect usable;
    PresentRect window;  // client area
};

// Top border 40, the other three 8, so the frame adds 16 to the width and 48 to the height.
constexpr WindowFrame kFrame = {40, 8, 8, 8};
constexpr PixelSize kMinimum = {320, 180};

// The window is centred in what the frame leaves. One unit short: 767 - 48 = 719 high, so 1278
// wide; 1296 - 16 - 1278 leaves 2, half of which plus the left border gives x 9. Where even the
// minimum size has no room, it is kept and centred all the same, which makes x negative.
const PlaceCase kPlaceCases[] = {
    {"full HD with a task bar: asked size, centred", {0, 0, 1920, 1040}, {320, 176, 1280, 720}},
    {"second display", {1920, 0, 2560, 1400}, {2560, 356, 1280, 720}},
    {"4K at scale 1: asked size, not enlarged", {0, 0, 3840, 2110}, {1280, 711, 1280, 720}},
    {"exactly room for it", {0, 0, 1296, 768}, {8, 40, 1280, 720}},
    {"one unit short in height", {0, 0, 1296, 767}, {9, 40, 1278, 719}},
    {"1366 x 768 laptop with a panel", {0, 0, 1366, 728}, {78, 40, 1209, 680}},
    {"1280 x 800: too narrow with borders", {0, 27, 1280, 773}, {8, 74, 1264, 711}},
    {"tiny display", {0, 0, 400, 300}, {8, 58, 384, 216}},
    {"smaller than the minimum window", {0, 0, 300, 200}, {-10, 26, 320, 180}},
};

TEST(WindowPlacement, AskedSizeWhenItFitsElseLargestSameShapeThatDoes) {
    for (const PlaceCase& c : kPlaceCases) {
        PresentRect got = placeWindow(1280, 720, c.usable, kFrame, kMinimum);
        expectRect(got, c.window, c.name);
        bool fits = got.x - kFrame.left >= c.usable.x && got.y - kFrame.top >= c.usable.y &&
                    got.x + got.width + kFrame.right <= c.usable.x + c.usable.width &&
                    got.y + got.height + kFrame.bottom <= c.usable.y + c.usable.height;
        // The 16 and 48 are the frame's totals written out, so they must change along with kFrame.
        bool roomForMinimum = c.usable.width - 16 >= kMinimum.width &&
                              c.usable.height - 48 >= kMinimum.height;
        // Equality works both ways: the framed window must lie inside the usable area when the
        // minimum fits, and must stick out when it does not.
        EXPECT_EQ(fits, roomForMinimum) << c.name << ": window and frame inside the usable area";
    }
}

// A page's canvas gets the display's pixel ratio until the picture would
// pass 1.5 times the drawing size across; then as much as gives that.
TEST(PageDrawing, TheDisplaysRatioUpToOneAndAHalfTimesTheDrawingAcross) {
    struct RatioCase {
        const char* name;
        double cssWidth, cssHeight, devicePixelRatio;
        double want;
    };
    const PixelSize game = {1280, 720};
    // The cap is 1920 divided by the picture's width in CSS pixels. The sideways phone is limited
    // by its height: 412 * 16 / 9 is about 732.4 across, so the ratio is about 2.62 rather than 3.
    // The cap can fall below 1, as 1920 / 2560 = 0.75 shows. A reported ratio of 0 counts as 1.
    const RatioCase cases[] = {
        {"a laptop's page at 1", 1280, 800, 1.0, 1.0},
        {"the same page at 1.25", 1280, 800, 1.25, 1.25},
        {"at 2: the picture 1920 across", 1280, 800, 2.0, 1.5},
        {"a phone held sideways at 3: 732 CSS pixels of picture", 915, 412, 3.0, 1920.0 / 732.4},
        {"a phone at 2, small enough to keep it", 640, 360, 2.0, 2.0},
        {"a 4K monitor at 2, fullscreen", 1920, 1080, 2.0, 1.0},
        {"a large page at 1 draws below its CSS pixels", 2560, 1440, 1.0, 0.75},
        {"tall page: the width decides", 1280, 2000, 2.0, 1.5},
        {"no ratio reported", 1280, 800, 0.0, 1.0},
        {"an empty canvas keeps the ratio", 0, 0, 2.0, 2.0},
    };
    for (const RatioCase& c : cases) {
        EXPECT_NEAR(pageDrawingRatio(game, c.cssWidth, c.cssHeight, c.devicePixelRatio), c.want,
                    0.01)
            << c.name;
    }
}

}  // namespace

// The window at any size: the frame keeps being drawn in game pixels and is
// presented scaled to fit, aspect kept, centred, with black bars; it is drawn
// at the window's own resolution; the pointer is mapped into the drawing; and
// borderless fullscreen switches on and off.
#include <algorithm>
#include <cstdio>
#include <string>

#include "display_window.h"

namespace {

using namespace display;

constexpr Color kBar = {0, 0, 0, 255};
constexpr Color kGround = {60, 60, 60, 255};
constexpr Color kRed = {230, 40, 40, 255};
constexpr Color kBlue = {40, 40, 230, 255};
constexpr Color kWhite = {255, 255, 255, 255};

class DisplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        useOffscreenDriver();
        SetTraceLogLevel(LOG_WARNING);
        SetConfigFlags(FLAG_MSAA_4X_HINT);
        testingKeepPresentedFrames(true);
        InitWindow(kGame.width, kGame.height, "display tests");
        ASSERT_TRUE(IsWindowReady());
        SetExitKey(0);
        SetTargetFPS(0);
        testingTakeGlErrors();
    }
    void TearDown() override {
        testingLimitScene(0, 0);
        CloseWindow();
    }
};

// A frame whose every region says where it belongs: the drawing's ground,
// a red corner top left, a blue one bottom right, a white square mid-screen.
void drawMarkedFrame() {
    BeginDrawing();
    ClearBackground(kBar);
    DrawRectangle(0, 0, kGame.width, kGame.height, kGround);
    DrawRectangle(0, 0, 64, 64, kRed);
    DrawRectangle(kGame.width - 64, kGame.height - 64, 64, 64, kBlue);
    DrawRectangle(600, 320, 80, 80, kWhite);
    EndDrawing();
}

struct Mark {
    Vector2 at;  // game pixels, well inside its region
    Color color;
};

const Mark kMarks[] = {
    {{32, 32}, kRed},
    {{1248, 688}, kBlue},
    {{640, 360}, kWhite},
    {{320, 200}, kGround},
    {{1000, 600}, kGround},
};

// The presented frame covers the whole drawable: the picture where
// fitPresentRect puts it, drawn at that size, and black everywhere else.
void expectPictureInBars(const std::string& name) {
    const TestingWindowSizes sizes = testingWindowSizes();
    const PresentRect r = fitPresentRect(kGame.width, kGame.height, sizes.drawable.width,
                                         sizes.drawable.height);
    const PixelSize scene = testingSceneBufferSize();
    EXPECT_EQ(scene.width, r.width)
        << name << ": the frame is drawn at the picture's size, smaller or larger";
    EXPECT_EQ(scene.height, r.height) << name;
    Presented frame;
    ASSERT_NE(frame.image.data, nullptr) << name;
    ASSERT_EQ(frame.image.width, sizes.drawable.width) << name;
    ASSERT_EQ(frame.image.height, sizes.drawable.height) << name;
    int barPixels = 0;
    int litBarPixels = 0;
    for (int y = 0; y < frame.image.height; ++y) {
        for (int x = 0; x < frame.image.width; ++x) {
            bool inPicture = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            if (inPicture) continue;
            ++barPixels;
            litBarPixels += sameColor(frame.at(x, y), kBar, 0) ? 0 : 1;
        }
    }
    EXPECT_EQ(litBarPixels, 0) << name << ": the bars are the clear colour";
    EXPECT_EQ(barPixels, sizes.drawable.width * sizes.drawable.height - r.width * r.height) << name;
    for (const Mark& m : kMarks) {
        int x = 0;
        int y = 0;
        pixelOf(m.at, r, &x, &y);
        Color c = frame.at(x, y);
        EXPECT_TRUE(sameColor(c, m.color, 2))
            << name << ": game " << m.at.x << "," << m.at.y << " at pixel " << x << "," << y
            << " is " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // The picture's own edges: its first and last rows and columns are drawn.
    EXPECT_TRUE(sameColor(frame.at(r.x, r.y), kRed, 2)) << name;
    EXPECT_TRUE(sameColor(frame.at(r.x + r.width - 1, r.y + r.height - 1), kBlue, 2)) << name;
    EXPECT_EQ(testingTakeGlErrors(), 0) << name;
}

struct ResizeCase {
    PixelSize asked;   // what the player drags the window to
    PixelSize window;  // what it becomes
};

const ResizeCase kResizeCases[] = {
    {{1366, 768}, {1366, 768}},    // nearly the same shape: a 1 px bar on the right
    {{800, 600}, {800, 600}},      // taller: bars above and below
    {{2560, 1080}, {2560, 1080}},  // wider: bars left and right
    {{2560, 1440}, {2560, 1440}},  // twice the size, as a 2x display draws it
    {{640, 360}, {640, 360}},      // smaller than the drawing
    {{200, 100}, {320, 180}},      // below the smallest window
    {{1280, 720}, {1280, 720}},    // and back
};

TEST_F(DisplayWindow, OpensAtTheAskedSizeOnTheOffscreenDisplay) {
    expectWindowAndDrawable(1280, 720);
    drawMarkedFrame();
    expectPictureInBars("as opened");
}

TEST_F(DisplayWindow, ResizedWindowKeepsTheDrawingAndPresentsItFitted) {
    drawMarkedFrame();
    for (const ResizeCase& c : kResizeCases) {
        std::string name = std::to_string(c.asked.width) + "x" + std::to_string(c.asked.height);
        testingResizeWindow(c.asked.width, c.asked.height);
        drawMarkedFrame();
        const TestingWindowSizes sizes = testingWindowSizes();
        EXPECT_EQ(sizes.window.width, c.window.width) << name;
        EXPECT_EQ(sizes.window.height, c.window.height) << name;
        EXPECT_EQ(GetScreenWidth(), kGame.width) << name << ": the drawing size stays";
        EXPECT_EQ(GetScreenHeight(), kGame.height) << name;
        expectPictureInBars(name);
    }
}

// An edge on a half game pixel lands on a whole pixel at twice the size: drawn
// there, it is crisp; drawn at 1280 x 720 and scaled up it would be a band of
// half-lit pixels.
TEST_F(DisplayWindow, LargerWindowIsDrawnAtItsOwnResolution) {
    testingResizeWindow(2560, 1440);
    BeginDrawing();
    ClearBackground(kBar);
    DrawRectangleRec(Rectangle{100.5f, 100.5f, 50.0f, 50.0f}, kWhite);
    EndDrawing();
    Presented frame;
    ASSERT_EQ(frame.image.width, 2560);
    const int row = 250;
    EXPECT_EQ(frame.at(200, row).r, 0);
    EXPECT_EQ(frame.at(201, row).r, 255);
    EXPECT_EQ(frame.at(300, row).r, 255);
    EXPECT_EQ(frame.at(301, row).r, 0);
    int halfLit = 0;
    for (int x = 190; x < 312; ++x) {
        unsigned char v = frame.at(x, row).r;
        halfLit += (v > 0 && v < 255) ? 1 : 0;
    }
    EXPECT_EQ(halfLit, 0);
}

// Small text has strokes one texel wide. On a window smaller than the drawing
// each stroke must still show: drawn at the window's size, the font's texels
// would be sampled fewer than one per pixel and some strokes would vanish.
TEST_F(DisplayWindow, SmallTextKeepsEveryStrokeOnASmallerWindow) {
    constexpr int kStrokes = 24;
    constexpr float kLeft = 103.0f;
    constexpr float kPitch = 9.0f;  // '!' is one column wide; 1 + 1 blank + 7 spacing
    for (PixelSize window : {PixelSize{800, 450}, PixelSize{1209, 680}, PixelSize{960, 540}}) {
        std::string name = std::to_string(window.width) + "x" + std::to_string(window.height);
        testingResizeWindow(window.width, window.height);
        char text[kStrokes + 1] = {};
        for (int i = 0; i < kStrokes; ++i) text[i] = '!';
        BeginDrawing();
        ClearBackground(kBar);
        DrawTextEx(GetFontDefault(), text, Vector2{kLeft, 200.0f}, 10.0f, kPitch - 2.0f, kWhite);
        EndDrawing();
        const TestingWindowSizes sizes = testingWindowSizes();
        const PresentRect r = fitPresentRect(kGame.width, kGame.height, sizes.drawable.width,
                                             sizes.drawable.height);
        Presented frame;
        ASSERT_NE(frame.image.data, nullptr) << name;
        int faint = 0;
        for (int i = 0; i < kStrokes; ++i) {
            int brightest = 0;
            const float strokeX = kLeft + i * kPitch;
            for (float gy = 202.0f; gy < 205.0f; gy += 0.5f) {  // the stroke's rows 1..5
                for (float gx = strokeX - 1.0f; gx < strokeX + 2.0f; gx += 0.5f) {
                    int x = 0;
                    int y = 0;
                    pixelOf(Vector2{gx, gy}, r, &x, &y);
                    brightest = std::max(brightest, int(frame.at(x, y).r));
                }
            }
            faint += brightest < 40 ? 1 : 0;
        }
        EXPECT_EQ(faint, 0) << name << ": strokes that vanished";
    }
}

struct CapCase {
    PixelSize window;
    bool exact;  // presented pixel for pixel rather than filtered
};

// When the frame's buffer is capped below the picture, presenting scales:
// exactly at a whole-number scale, smoothly otherwise.
TEST_F(DisplayWindow, CappedBufferIsScaledExactlyAtWholeScalesAndSmoothlyOtherwise) {
    const CapCase cases[] = {{{2560, 1440}, true}, {{1920, 1080}, false}, {{3840, 2160}, true}};
    testingLimitScene(kGame.width, kGame.height);
    for (const CapCase& c : cases) {
        std::string name = std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
        testingResizeWindow(c.window.width, c.window.height);
        BeginDrawing();
        ClearBackground(kBar);
        DrawRectangle(600, 320, 81, 81, kWhite);
        EndDrawing();
        EXPECT_EQ(testingSceneBufferSize().width, kGame.width) << name;
        Presented frame;
        ASSERT_EQ(frame.image.width, c.window.width) << name;
        int scale = c.window.width / kGame.width;
        float shown = float(c.window.width) / float(kGame.width);  // pixels per game pixel
        int between = 0;
        int blocksBroken = 0;
        // Round the square, game pixels 590 .. 690 by 310 .. 410.
        for (int y = int(310 * shown); y < int(410 * shown); ++y) {
            for (int x = int(590 * shown); x < int(690 * shown); ++x) {
                unsigned char v = frame.at(x, y).r;
                between += (v > 0 && v < 255) ? 1 : 0;
                if (c.exact) {
                    blocksBroken += v != frame.at(x - x % scale, y - y % scale).r ? 1 : 0;
                }
            }
        }
        if (c.exact) {
            EXPECT_EQ(between, 0) << name;
            EXPECT_EQ(blocksBroken, 0) << name << ": each game pixel is a whole block";
        } else {
            EXPECT_GT(between, 100) << name << ": the square's edges are blended";
        }
        EXPECT_EQ(testingTakeGlErrors(), 0) << name;
    }
}

struct PointerCase {
    PixelSize window;
    Vector2 pointer;  // window units
    Vector2 game;
};

TEST_F(DisplayWindow, PointerIsInGamePixelsAtAnyWindowSize) {
    const PointerCase cases[] = {
        {{1280, 720}, {300, 200}, {300, 200}},
        {{2560, 1080}, {1280, 540}, {640, 360}},
        {{2560, 1080}, {320, 0}, {0, 0}},
        {{2560, 1080}, {2239, 1079}, {1279.333374f, 719.333313f}},
        {{2560, 1080}, {10, 540}, {-206.666672f, 360}},     // over the left bar
        {{800, 600}, {400, 300}, {640, 360}},
        {{800, 600}, {0, 75}, {0, 0}},
        {{800, 600}, {400, 5}, {640, -112}},                // over the top bar
        {{640, 360}, {320, 180}, {640, 360}},
    };
    for (const PointerCase& c : cases) {
        std::string name = std::to_string(c.window.width) + "x" + std::to_string(c.window.height) +
                           " at " + std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y);
        testingResizeWindow(c.window.width, c.window.height);
        testingPushMouseMove(c.pointer.x, c.pointer.y);
        drawMarkedFrame();
        EXPECT_NEAR(GetMousePosition().x, c.game.x, 1e-3f) << name;
        EXPECT_NEAR(GetMousePosition().y, c.game.y, 1e-3f) << name;
        testingPushMouseButton(MOUSE_BUTTON_LEFT, true);
        testingPushMouseButton(MOUSE_BUTTON_LEFT, false);
        drawMarkedFrame();
        EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) << name;
        EXPECT_NEAR(GetMousePosition().x, c.game.x, 1e-3f) << name << ": a click does not move it";
        EXPECT_NEAR(GetMousePosition().y, c.game.y, 1e-3f) << name;
    }
}

TEST_F(DisplayWindow, BorderlessFullscreenCoversTheDisplayAndTurnsBack) {
    EXPECT_TRUE(IsWindowState(FLAG_WINDOW_RESIZABLE));
    EXPECT_TRUE(IsWindowState(FLAG_WINDOW_HIGHDPI));
    EXPECT_TRUE(IsWindowState(FLAG_MSAA_4X_HINT));
    EXPECT_FALSE(IsWindowState(FLAG_VSYNC_HINT));
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    drawMarkedFrame();

    ToggleBorderlessWindowed();
    EXPECT_TRUE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    drawMarkedFrame();
    const TestingWindowSizes full = testingWindowSizes();
    std::printf("offscreen display, borderless: window %d x %d, drawable %d x %d\n",
                full.window.width, full.window.height, full.drawable.width, full.drawable.height);
    EXPECT_FALSE(full.window.width == 1280 && full.window.height == 720)
        << "the window takes the display's size";
    EXPECT_EQ(GetScreenWidth(), kGame.width);
    expectPictureInBars("borderless");

    ToggleBorderlessWindowed();
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    drawMarkedFrame();
    const TestingWindowSizes back = testingWindowSizes();
    EXPECT_EQ(back.window.width, 1280) << "the windowed size comes back";
    EXPECT_EQ(back.window.height, 720);
    expectPictureInBars("windowed again");
}

TEST_F(DisplayWindow, BorderlessFullscreenReturnsToAResizedWindowsSize) {
    testingResizeWindow(900, 700);
    drawMarkedFrame();
    ToggleBorderlessWindowed();
    drawMarkedFrame();
    ToggleBorderlessWindowed();
    drawMarkedFrame();
    EXPECT_EQ(testingWindowSizes().window.width, 900);
    EXPECT_EQ(testingWindowSizes().window.height, 700);
    expectPictureInBars("900x700 again");
}

TEST(DisplayWithoutWindow, QueriesAndToggleAreHarmless) {
    ASSERT_FALSE(IsWindowReady());
    ToggleBorderlessWindowed();
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_FALSE(IsWindowState(FLAG_WINDOW_RESIZABLE));
    Image frame = testingLoadPresentedFrame();
    EXPECT_EQ(frame.data, nullptr);
    UnloadImage(frame);
}

}  // namespace

namespace {

using namespace display;

// A picture for DrawTextureRecOpaque, drawn as the backdrop is: the top half
// one-pixel columns of black and white, the bottom half `bottom`.
void paintStriped(RenderTexture2D target, Color bottom) {
    BeginTextureMode(target);
    ClearBackground(kBar);
    for (int x = 0; x < kGame.width; x += 2) DrawRectangle(x, 0, 1, kGame.height / 2, kWhite);
    DrawRectangle(0, kGame.height / 2, kGame.width, kGame.height / 2, bottom);
    EndTextureMode();
}

void drawOpaquePicture(RenderTexture2D picture) {
    BeginDrawing();
    ClearBackground(kBar);
    DrawTextureRecOpaque(picture.texture,
                         Rectangle{0, 0, float(kGame.width), -float(kGame.height)}, Vector2{0, 0});
    EndDrawing();
}

}  // namespace

// In a window half the drawing's size an opaque picture shows its average
// (the columns a even grey, not every other one), the right way up, and
// what is drawn into it afterwards.
TEST_F(DisplayWindow, OpaquePictureBelowFullSizeShowsItsAverageAndItsLatestPaint) {
    RenderTexture2D picture = LoadRenderTexture(kGame.width, kGame.height);
    ASSERT_NE(picture.id, 0u);
    paintStriped(picture, kRed);
    testingResizeWindow(kGame.width / 2, kGame.height / 2);
    const Color kGrey = {128, 128, 128, 255};
    struct Step {
        const char* name;
        Color bottom;
        bool repaint;
    };
    const Step steps[] = {{"first frame", kRed, false},
                          {"next frame", kRed, false},
                          {"after a repaint", kBlue, true}};
    for (const Step& step : steps) {
        if (step.repaint) paintStriped(picture, step.bottom);
        drawOpaquePicture(picture);
        Presented frame;
        ASSERT_EQ(frame.image.width, kGame.width / 2) << step.name;
        for (int x : {3, 100, 317, 600}) {
            EXPECT_TRUE(sameColor(frame.at(x, 40), kGrey, 2)) << step.name << " at column " << x;
            EXPECT_TRUE(sameColor(frame.at(x, 300), step.bottom, 0)) << step.name << " at column " << x;
        }
    }
    UnloadRenderTexture(picture);
}

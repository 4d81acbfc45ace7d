// The window: opening with and without a display, timing, smooth edges and
// how the frame is presented.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/batch.h"
#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

// Checks the window from opening to presentation. The opening test runs in child processes that
// report through their exit code, because it strips the environment and redirects stdout for good.
// The timing tests push empty frames through frame() and read the clock around them. The smoothing
// test reopens the window for each mode, draws one scene and inspects the presented pixels, while
// the fitting test is plain arithmetic and needs no window.
void frame() {
    BeginDrawing();
    EndDrawing();
}

// Runs in a child process with no display of any kind. Exits with
// 10 * (window ready) + (WARNING lines InitWindow printed); every drawing
// call afterwards must be harmless.
[[noreturn]] void openWithoutDisplay(unsigned int flags) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // mkstemp writes the chosen name over the X's, so the path has to be a writable array.
    char logPath[] = "/tmp/vz_window_log_XXXXXX";
    int fd = mkstemp(logPath);
    // The warnings are counted from what InitWindow prints to stdout, so stdout goes to the file
    // first. 99 marks a failed setup and matches neither expected exit code.
    if (fd < 0 || std::freopen(logPath, "w", stdout) == nullptr) std::_Exit(99);
    SetConfigFlags(flags);
    InitWindow(1280, 720, "no display");
    bool ready = IsWindowReady();
    // The log is read back through a second handle, which sees only what has been flushed.
    std::fflush(stdout);
    int warnings = 0;
    if (FILE* log = std::fopen(logPath, "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, log) != nullptr) {
            warnings += std::strncmp(line, "WARNING: ", 9) == 0 ? 1 : 0;
        }
        std::fclose(log);
    }
    unlink(logPath);
    BeginDrawing();
    ClearBackground(Color{0, 0, 0, 255});
    DrawCircleV(Vector2{640, 360}, 100, Color{255, 255, 255, 255});
    DrawTextEx(GetFontDefault(), "VARNEK", Vector2{10, 10}, 20, 2, Color{255, 255, 255, 255});
    EndDrawing();
    RenderTexture2D target = LoadRenderTexture(64, 64);
    BeginTextureMode(target);
    EndTextureMode();
    Image image = LoadImageFromTexture(target.texture);
    UnloadImage(image);
    UnloadRenderTexture(target);
    CloseWindow();
    // _Exit: the exit code is the answer, not what a leak checker thinks of the GL driver.
    std::_Exit(10 * (ready ? 1 : 0) + warnings);
}

TEST(WindowDeathTest, WithoutADisplayOnlyAHiddenWindowOpens) {
    // The threadsafe style runs the test binary afresh for the child, so it does not inherit a
    // window or driver threads from tests that ran earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 1 is 10 * 0 + 1: not ready, one warning.
    EXPECT_EXIT(openWithoutDisplay(FLAG_MSAA_4X_HINT | FLAG_VSYNC_HINT),
                ::testing::ExitedWithCode(1), "")
        << "a visible window fails with one warning";
    // Exit code 10 is 10 * 1 + 0: ready, no warnings.
    EXPECT_EXIT(openWithoutDisplay(FLAG_WINDOW_HIDDEN | FLAG_MSAA_4X_HINT),
                ::testing::ExitedWithCode(10), "")
        << "a hidden window opens on the offscreen driver, without warnings";
}

using WindowTest = PlatformTest;

TEST_F(WindowTest, ScreenIsTheDrawingSizeAndTimeRunsFromInitWindow) {
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 720);
    double before = GetTime();
    EXPECT_GT(before, 0.0);
    frame();
    EXPECT_GT(GetTime(), before);
}

TEST_F(WindowTest, FrameLimiterWaitsAndFrameTimeCoversTheWait) {
    constexpr int kFps = 100;
    SetTargetFPS(kFps);
    // One frame passes before the clock is read, so the three measured frames start from a frame's
    // end.
    frame();
    double start = GetTime();
    for (int i = 0; i < 3; ++i) {
        frame();
        // At 100 frames per second a frame lasts at least 10 ms; 0.1 ms is allowed for rounding
        // and timer grain.
        EXPECT_GE(GetFrameTime(), 1.0f / kFps - 1e-4f);
    }
    EXPECT_GE(GetTime() - start, 3.0 / kFps - 1e-3);
    SetTargetFPS(0);
}

struct SmoothCase {
    const char* name;
    bool multisampled;
    // The sample count is a range because a driver may grant more samples than the 4 asked for.
    // The layer's own fringes need a frame with none, hence 0 to 0.
    int leastSamples;
    int mostSamples;
    int leastRimLevels;  // distinct shades strictly between black and white
};

// Both ways of smoothing edges, on the window: the layer's own fringes (the
// game's) and a 4x multisampled scene (the benchmarks' comparison), whose rim
// has at most three shades between black and white.
TEST_F(WindowTest, CircleRimsAreSmoothAndTextCrispOnEitherPath) {
    const SmoothCase cases[] = {
        {"the layer's own smooth edges", false, 0, 0, 12},
        {"4x multisampling", true, 4, 64, 2},
    };
    for (const SmoothCase& c : cases) {
        // The smoothing mode is chosen while no window is open, so that the new window is created
        // with it.
        CloseWindow();
        testingUseMultisampling(c.multisampled);
        openTestWindow();
        ASSERT_TRUE(IsWindowReady()) << c.name;
        testingKeepPresentedFrames(true);
        const int samples = testingMsaaSamples();
        std::printf("%s: frame samples per pixel %d\n", c.name, samples);
        EXPECT_GE(samples, c.leastSamples) << c.name;
        EXPECT_LE(samples, c.mostSamples) << c.name;
        // The two ways exclude each other: the layer's fringes are on exactly when the scene is
        // not multisampled.
        EXPECT_EQ(testingSmoothEdges(), !c.multisampled) << c.name;
        BeginDrawing();
        ClearBackground(kBlack);
        DrawCircleV(Vector2{640, 360}, 100, kWhite);
        DrawRectangle(0, 0, 20, 10, kWhite);
        DrawTextEx(GetFontDefault(), "VARNEK", Vector2{40, 600}, 20, 2, kWhite);
        EndDrawing();
        Picture frame(testingLoadPresentedFrame());
        ASSERT_NE(frame.image.data, nullptr) << c.name;
        ASSERT_EQ(frame.image.width, 1280);
        ASSERT_EQ(frame.image.height, 720);
        int partial = 0;
        bool shade[256] = {};
        // The circle spans 540 to 740 across and 260 to 460 down, so this box holds it with 10
        // pixels to spare and takes in neither the rectangle nor the text.
        for (int y = 250; y < 470; ++y) {
            for (int x = 530; x < 750; ++x) {
                unsigned char v = frame.at(x, y).r;
                partial += (v > 0 && v < 255) ? 1 : 0;
                shade[v] = true;
            }
        }
        int levels = 0;
        // Pure black and pure white are left out, so only blended shades count. Four samples can
        // give 1/4, 2/4 and 3/4 coverage, and the multisampled case asks for two of those.
        for (int v = 1; v < 255; ++v) levels += shade[v] ? 1 : 0;
        std::printf("%s: %d shades on the rim\n", c.name, levels);
        EXPECT_GT(partial, 200) << c.name << ": the circle's rim should be blended";
        EXPECT_GE(levels, c.leastRimLevels) << c.name;
        int softText = 0;
        int inkText = 0;
        // The box starts 5 pixels left of and above the text's position. Size 20 is twice the
        // font's base size of 10, so each texel covers whole pixels and no grey may appear.
        for (int y = 595; y < 625; ++y) {
            for (int x = 35; x < 160; ++x) {
                unsigned char v = frame.at(x, y).r;
                softText += (v > 0 && v < 255) ? 1 : 0;
                inkText += v == 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(softText, 0) << c.name << ": text stays crisp";
        EXPECT_GT(inkText, 100) << c.name;
        EXPECT_EQ(frame.at(640, 360).r, 255) << c.name;
        EXPECT_EQ(frame.at(10, 5).r, 255) << c.name << ": the frame reads back upright";
        // The rectangle covers x 0 to 19 and y 0 to 9, so (19, 9) is its last pixel, and x = 20
        // and y = 10 are the first ones outside.
        EXPECT_EQ(frame.at(19, 9).r, 255) << c.name << ": a rectangle on whole pixels has hard edges";
        EXPECT_EQ(frame.at(20, 5).r, 0) << c.name;
        EXPECT_EQ(frame.at(10, 10).r, 0) << c.name;
        // A frame read back upside down would show the rectangle here, in rows 710 to 719; one
        // mirrored sideways would show it at the next point.
        EXPECT_EQ(frame.at(10, 715).r, 0) << c.name;
        EXPECT_EQ(frame.at(1270, 5).r, 0) << c.name;
    }
    // The last case leaves a multisampled window open, so both switches go back and the window is
    // closed before another test can draw into it.
    testingKeepPresentedFrames(false);
    testingUseMultisampling(false);
    CloseWindow();
}

TEST(PresentRect, FitsTheFrameKeepingItsAspectCentred) {
    struct Case {
        int dstW, dstH;
        PresentRect want;
    };
    // The smaller of the two scales wins and the spare room is halved. For 1280 x 800 the scale is
    // 1, leaving (800 - 720) / 2 = 40 above. For 1000 x 720 it is 0.78125, so the height is 562.5,
    // rounded to 563, and the offset 78.5 is cut to 78. A target without width gives an empty
    // rectangle.
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},   {1920, 1080, {0, 0, 1920, 1080}},
        {1280, 800, {0, 40, 1280, 720}},  {2560, 720, {640, 0, 1280, 720}},
        {1000, 720, {0, 78, 1000, 563}},  {0, 720, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PresentRect r = fitPresentRect(1280, 720, c.dstW, c.dstH);
        EXPECT_EQ(r.x, c.want.x) << c.dstW << "x" << c.dstH;
        EXPECT_EQ(r.y, c.want.y) << c.dstW << "x" << c.dstH;
        EXPECT_EQ(r.width, c.want.width) << c.dstW << "x" << c.dstH;
        EXPECT_EQ(r.height, c.want.height) << c.dstW << "x" << c.dstH;
    }
}

}  // namespace

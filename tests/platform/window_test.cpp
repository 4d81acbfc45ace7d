// The window: opening with and without a display, timing, the multisampled
// frame and how it is presented.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/batch.h"
#include "platform/testing.h"
#include "render_fixture.h"

namespace {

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
    char logPath[] = "/tmp/vz_window_log_XXXXXX";
    int fd = mkstemp(logPath);
    if (fd < 0 || std::freopen(logPath, "w", stdout) == nullptr) std::_Exit(99);
    SetConfigFlags(flags);
    InitWindow(1280, 720, "no display");
    bool ready = IsWindowReady();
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
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openWithoutDisplay(FLAG_MSAA_4X_HINT | FLAG_VSYNC_HINT),
                ::testing::ExitedWithCode(1), "")
        << "a visible window fails with one warning";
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
    frame();
    double start = GetTime();
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_GE(GetFrameTime(), 1.0f / kFps - 1e-4f);
    }
    EXPECT_GE(GetTime() - start, 3.0 / kFps - 1e-3);
    SetTargetFPS(0);
}

TEST_F(WindowTest, MultisampledFrameHasPartlyCoveredEdges) {
    const int samples = testingMsaaSamples();
    std::printf("frame samples per pixel: %d\n", samples);
    ASSERT_GE(samples, 4);
    BeginDrawing();
    ClearBackground(kBlack);
    DrawCircleV(Vector2{640, 360}, 100, kWhite);
    DrawRectangle(0, 0, 20, 10, kWhite);
    EndDrawing();
    Picture frame(testingLoadPresentedFrame());
    ASSERT_NE(frame.image.data, nullptr);
    ASSERT_EQ(frame.image.width, 1280);
    ASSERT_EQ(frame.image.height, 720);
    int partial = 0;
    for (int y = 250; y < 470; ++y) {
        for (int x = 530; x < 750; ++x) {
            unsigned char v = frame.at(x, y).r;
            partial += (v > 0 && v < 255) ? 1 : 0;
        }
    }
    EXPECT_GT(partial, 200) << "the circle's rim should be blended";
    EXPECT_EQ(frame.at(640, 360).r, 255);
    EXPECT_EQ(frame.at(10, 5).r, 255) << "the frame reads back upright";
    EXPECT_EQ(frame.at(10, 715).r, 0);
    EXPECT_EQ(frame.at(1270, 5).r, 0);
}

TEST(PresentRect, FitsTheFrameKeepingItsAspectCentred) {
    struct Case {
        int dstW, dstH;
        PresentRect want;
    };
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

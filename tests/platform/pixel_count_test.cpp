// The overdraw counter the benchmarks read (testingPixelsFilled): measuring
// equipment, switched on only where a test or benchmark asks for it, never in
// play.
#include <functional>

#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

constexpr int kSize = 128;  // px, the target

class PixelCount : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        testingCountPixels(true);
    }
    void TearDown() override { testingCountPixels(false); }
};

// Switched off, as play has it, drawing counts nothing.
TEST_F(PixelCount, NothingIsCountedWhileCountingIsOff) {
    testingCountPixels(false);
    double before = 0.0;
    Picture p = renderUpright(kSize, kSize, kBlack, [&] {
        before = testingPixelsFilled();
        DrawRectangle(10, 10, 30, 20, kWhite);
        DrawCircleV(Vector2{64.0f, 64.0f}, 20.0f, kWhite);
    });
    EXPECT_GT(p.litCount(), 0);
    EXPECT_EQ(testingPixelsFilled(), before);
}

// A pixel counts once for every triangle drawn over it, in the target's
// pixels, so the camera's zoom counts too.
TEST_F(PixelCount, EachPixelCountsOnceForEveryShapeOverIt) {
    struct FillCase {
        const char* name;
        std::function<void()> draw;
        double pixels;
    };
    const FillCase cases[] = {
        {"a rectangle on the grid", [] { DrawRectangle(10, 10, 30, 20, kWhite); }, 600.0},
        {"two rectangles, one over the other",
         [] {
             DrawRectangle(10, 10, 30, 20, kWhite);
             DrawRectangle(20, 20, 30, 20, kWhite);
         },
         1200.0},
        {"a rectangle under a camera zoomed twice",
         [] {
             Camera2D camera = {};
             camera.zoom = 2.0f;
             BeginMode2D(camera);
             DrawRectangle(10, 10, 30, 20, kWhite);
             EndMode2D();
         },
         2400.0},
        // Only what lies on the target: the GL fills no pixel off it.
        {"a rectangle hanging off the left edge", [] { DrawRectangle(-10, 10, 30, 20, kWhite); },
         400.0},
        {"a rectangle over the whole target and beyond",
         [] { DrawRectangle(-50, -50, kSize + 100, kSize + 100, kWhite); },
         double(kSize) * kSize},
        {"a rectangle off the bottom right corner",
         [] { DrawRectangle(kSize - 10, kSize - 10, 20, 20, kWhite); }, 100.0},
        {"a rectangle the camera moves half off the top",
         [] {
             Camera2D camera = {};
             camera.offset = {0.0f, -20.0f};
             camera.zoom = 2.0f;
             BeginMode2D(camera);
             DrawRectangle(10, 0, 30, 20, kWhite);
             EndMode2D();
         },
         1200.0},
    };
    for (const FillCase& c : cases) {
        double before = 0.0;
        renderUpright(kSize, kSize, kBlack, [&] {
            before = testingPixelsFilled();
            c.draw();
        });
        EXPECT_NEAR(testingPixelsFilled() - before, c.pixels, 0.5) << c.name;
    }
}

}  // namespace

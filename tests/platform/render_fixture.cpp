/*
 * Keeps one hidden window for the tests and turns drawing calls into pixels they can check. The
 * window must be open before renderUpright, which draws into a texture, copies it into a Picture
 * and flips it. The pixel readers then work on that copy.
 */
#include "render_fixture.h"

namespace {

// Closes the window before the program exits, so the GL driver's threads end
// cleanly (a leak checker would otherwise report the driver's memory).
class CloseWindowAtExit : public ::testing::Environment {
public:
    void TearDown() override {
        if (IsWindowReady()) CloseWindow();
    }
};

// GoogleTest takes ownership of the registered environment, so nothing here deletes it.
const ::testing::Environment* const closeWindowAtExit =
    ::testing::AddGlobalTestEnvironment(new CloseWindowAtExit);

}  // namespace

void openTestWindow() {
    if (IsWindowReady()) return;
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_MSAA_4X_HINT);
    InitWindow(1280, 720, "platform tests");
    SetExitKey(0);
    SetTargetFPS(0);
}

Color Picture::at(int x, int y) const {
    // Four bytes a pixel, rows packed: in a 128-wide image, (10, 2) starts at byte (2 * 128 + 10)
    // * 4 = 1064. Coordinates are not range-checked.
    const unsigned char* p =
        static_cast<const unsigned char*>(image.data) + (static_cast<size_t>(y) * image.width + x) * 4;
    return Color{p[0], p[1], p[2], p[3]};
}

int Picture::litCount() const {
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) n += lit(x, y) ? 1 : 0;
    }
    return n;
}

Picture renderUpright(int width, int height, Color background, const std::function<void()>& draw) {
    RenderTexture2D target = LoadRenderTexture(width, height);
    EXPECT_NE(target.id, 0u);
    BeginTextureMode(target);
    ClearBackground(background);
    draw();
    EndTextureMode();
    Picture picture(LoadImageFromTexture(target.texture));
    UnloadRenderTexture(target);
    EXPECT_NE(picture.image.data, nullptr);
    ImageFlipVertical(&picture.image);
    return picture;
}

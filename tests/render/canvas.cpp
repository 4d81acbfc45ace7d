/*
 * Opens one hidden window and one shared render texture before the tests run, and frees them
 * afterwards. Tests draw into that texture and read it back as pixels, once texture mode has ended
 * and flushed the batched draws.
 */
#include "canvas.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {
RenderTexture2D gTarget{};

struct WindowEnvironment : ::testing::Environment {
    void SetUp() override {
        SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_MSAA_4X_HINT);
        InitWindow(1280, 720, "render tests");
        ASSERT_TRUE(IsWindowReady()) << "no OpenGL window could be opened";
        gTarget = LoadRenderTexture(1280, 720);
        ASSERT_NE(gTarget.id, 0u);
    }
    void TearDown() override {
        // The texture goes first, while its OpenGL context still exists.
        if (gTarget.id != 0) UnloadRenderTexture(gTarget);
        if (IsWindowReady()) CloseWindow();
    }
};

::testing::Environment* const gWindow =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);
}  // namespace

RenderTexture2D canvasTarget() { return gTarget; }

Pixels readCanvas() {
    Image image = LoadImageFromTexture(gTarget.texture);
    // OpenGL keeps a render texture bottom row first; flipped, row 0 is the top.
    ImageFlipVertical(&image);
    Pixels pixels;
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.data.resize(std::size_t(image.width) * std::size_t(image.height));
    if (image.data != nullptr) {
        // A raw byte copy: it relies on the texture's four-byte RGBA pixels matching Color.
        std::memcpy(pixels.data.data(), image.data, pixels.data.size() * sizeof(Color));
    }
    UnloadImage(image);
    return pixels;
}

World quietWorld() {
    World world{};
    initWorld(world);
    world.mode = GameMode::Playing;
    world.chamber = 1;
    world.integrity = 3;
    world.body.pos = world.body.prevPos = {155.0f, 365.0f};
    world.body.aim = {1.0f, 0.0f};
    return world;
}

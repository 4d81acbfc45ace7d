// --capture PATH: one scripted moment of chamber 3, rendered off-screen and
// written to an image whose format the extension names. Everything in the
// scene comes from the fixed seed and the script, so two captures match.
// The report line is the last thing printed; CAPTURE_OK only when the export
// succeeded and the file is there, so a stale file never passes for a new one.
// The path is printed as given, but for control characters, escaped so the
// report stays one line; and a report that could not be written is no
// success.
#include "tools/capture.h"

#include <cmath>
#include <cstdio>

#include "chamber/chamber_setup.h"
#include "game/drawing_size.h"
#include "game/input_frame.h"
#include "game/step.h"
#include "game/world.h"
#include "render/render.h"
#include "round/flight.h"
#include "tools/standard_output.h"

namespace {
constexpr int kSteps = 39;
constexpr Vector2 kLaunchTarget = {980.0f, 330.0f};
// The steering target sweeps up and down the line x = 980.
constexpr float kSweepX = 980.0f, kSweepMidY = 315.0f, kSweepSwing = 85.0f, kSweepRate = 0.12f;
constexpr float kDrawAlpha = 0.5f;

Vector2 steeringTarget(int step) {
    return {kSweepX, kSweepMidY + kSweepSwing * std::sin(kSweepRate * float(step))};
}

void buildScene(World& world) {
    initWorld(world);
    world.mode = GameMode::Playing;
    world.integrity = 3;
    // Chamber 3's random draws follow chamber 1's, as in a run.
    setupChamber(world, 1);
    setupChamber(world, 3);
    world.introTimer = 0.0f;
    launchRound(world, kLaunchTarget);

    InputFrame input{};
    for (int i = 0; i < kSteps; ++i) {
        input.mouse = steeringTarget(i);
        stepWorld(world, input, kStep);
    }
}
}  // namespace

int runCapture(const char* path) {
    SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_MSAA_4X_HINT);
    InitWindow(kDrawingWidth, kDrawingHeight, "VARNEK//ZOLT capture");
    if (!IsWindowReady()) {
        std::fputs(GetWindowFailure() == WINDOW_FAILURE_NO_OPENGL
                       ? "varnek-zolt: capture needs OpenGL 3.3 core and the driver offers none\n"
                       : "varnek-zolt: capture needs an OpenGL window and none could be opened\n",
                   stderr);
        return 2;
    }

    World world{};
    buildScene(world);

    loadBackdrop();
    RenderTexture2D target = LoadRenderTexture(kDrawingWidth, kDrawingHeight);
    BeginTextureMode(target);
    ClearBackground({0, 0, 0, 255});
    drawFrame(world, kDrawAlpha, steeringTarget(kSteps - 1), true);
    EndTextureMode();

    Image image = LoadImageFromTexture(target.texture);
    ImageFlipVertical(&image);  // render textures read back bottom row first
    const bool exported = ExportImage(image, path);
    UnloadImage(image);
    UnloadRenderTexture(target);
    unloadBackdrop();
    const bool exists = FileExists(path);
    CloseWindow();

    const bool written = exported && exists;
    std::fputs(written ? "CAPTURE_OK: " : "CAPTURE_FAILED: ", stdout);
    printEscaped(stdout, path);
    std::fputc('\n', stdout);
    if (!finishStandardOutput()) {
        std::fprintf(stderr, "varnek-zolt: capture could not write its report to standard output\n");
        return 3;
    }
    return written ? 0 : 3;
}

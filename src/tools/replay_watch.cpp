#include "tools/replay_watch.h"

#include <cstdio>
#include <string>

#include "game/play.h"
#include "game/replay_viewer.h"
#include "render/render.h"
#include "tools/replay_file.h"
#include "tools/replay_verify.h"
#include "tools/standard_output.h"

namespace {

constexpr Color kClearColor = {0, 0, 0, 255};
constexpr float kLineY = 700.0f;  // px: under the HUD's bottom row
constexpr float kLineSize = 12.0f;
constexpr float kLineSpacing = 2.0f;
constexpr Color kLineColor = {196, 204, 222, 255};
constexpr Color kMatchColor = {124, 255, 132, 255};
constexpr Color kDriftColor = {255, 74, 93, 255};

// The line under the HUD: where the replay is, and the keys; at its end
// whether the end state is the recorded one.
void drawReplayLine(const ReplayViewer& viewer) {
    const uint32_t total = replayStepCount(*viewer.replay);
    if (viewer.ended) {
        const bool same = worldChecksum(*viewer.world) == viewer.replay->checksum;
        drawTextCentered(same ? TextFormat("REPLAY ENDED (%s): THE END STATE MATCHES THE RECORDING   ENTER PLAY   ESC LEAVE",
                                           viewer.replay->end == RunEnd::Won    ? "WON"
                                           : viewer.replay->end == RunEnd::Lost ? "LOST"
                                                                                : "RESTARTED")
                              : "REPLAY ENDED: THE END STATE DIFFERS FROM THE RECORDING   ENTER PLAY   ESC LEAVE",
                         kLineY, kLineSize, kLineSpacing, same ? kMatchColor : kDriftColor);
        return;
    }
    drawTextCentered(TextFormat("REPLAY  %5.1f / %5.1f S%s   SPACE %s   ARROWS %s   ESC LEAVE",
                                viewer.cursor.step / 120.0f, total / 120.0f,
                                viewer.paused ? "  PAUSED" : "", viewer.paused ? "PLAY" : "PAUSE",
                                viewer.paused ? "STEP" : "SKIP 5 S"),
                     kLineY, kLineSize, kLineSpacing, kLineColor);
}

}  // namespace

int runReplayWatch(const char* path) {
    Replay replay;
    std::string why;
    if (!readReplayFile(path, replay, why)) {
        std::fputs("REPLAY_REFUSED: ", stdout);
        printEscaped(stdout, path);
        std::printf(": %s\n", why.c_str());
        finishStandardOutput();
        return kVerifyRefused;
    }
    PlaySession session;
    if (!openPlay(session)) return 1;
    World& world = *session.world;
    ReplayViewer viewer;
    openViewer(viewer, replay, world);
    bool takeOver = false;
    while (!WindowShouldClose() && !IsKeyPressed(KEY_ESCAPE)) {
        // The end panel offers a run of the player's own, and gets one.
        if (viewer.ended && (IsKeyPressed(KEY_ENTER) || IsMouseButtonPressed(MOUSE_BUTTON_LEFT))) {
            takeOver = true;
            break;
        }
        ViewerKeys keys = {};
        keys.pausePressed = IsKeyPressed(KEY_SPACE);
        keys.forwardPressed = IsKeyPressed(KEY_RIGHT);
        keys.backPressed = IsKeyPressed(KEY_LEFT);
        if (IsKeyPressed(KEY_F1)) world.reduceShake = !world.reduceShake;
        viewerFrame(viewer, keys, GetFrameTime());

        BeginDrawing();
        ClearBackground(kClearColor);
        drawFrame(world, viewerAlpha(viewer), viewer.last.mouse, viewer.last.focusHeld);
        drawReplayLine(viewer);
        EndDrawing();
    }
    if (takeOver) {
        // The press that took over is spent on the frame that shows the new
        // run, so it neither starts a second run nor launches.
        startRun(world);
        BeginDrawing();
        ClearBackground(kClearColor);
        drawFrame(world, 0.0f, GetMousePosition(), false);
        EndDrawing();
        while (playFrame(session)) {
        }
    }
    closePlay(session);
    return 0;
}

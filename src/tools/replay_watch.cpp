/*
 * Plays a recorded run in the game's own window. The file is read before the window opens, so a
 * refusal needs no window. The viewer then drives the play session's World, frame by frame, until
 * the window closes, ESC is pressed or the hand-over asks for a run of the player's own.
 */
#include "tools/replay_watch.h"

#include <cstdio>
#include <string>

#include "game/play.h"
#include "replay/replay_viewer.h"
#include "game/watch_hand_over.h"
#include "render/render.h"
#include "render/replay_line.h"
#include "tools/replay_file.h"
#include "tools/replay_verify.h"
#include "tools/standard_output.h"

namespace {

constexpr Color kClearColor = {0, 0, 0, 255};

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
    // The viewer works on the World inside the session, so a later takeover goes on with the same
    // object.
    openViewer(viewer, replay, world);
    WatchHandOver handOver;
    startHandOver(handOver);
    bool takeOver = false;
    while (!WindowShouldClose() && !IsKeyPressed(KEY_ESCAPE)) {
        // The end panel offers a run of the player's own, and gets one.
        if (sampleHandOver(handOver, viewer.ended).takeOver) {
            takeOver = true;
            break;
        }
        viewerFrame(viewer, sampleViewerKeys(world), GetFrameTime());

        BeginDrawing();
        ClearBackground(kClearColor);
        drawFrame(world, viewerAlpha(viewer), viewer.last.mouse, viewer.last.focusHeld);
        drawReplayLine(viewer);
        EndDrawing();
    }
    if (takeOver) {
        // The session and its window stay open; playFrame runs until it returns false, and
        // closePlay below serves both ways out.
        takeOverFromReplay(session);
        while (playFrame(session)) {
        }
    }
    closePlay(session);
    return 0;
}

/*
 * Samples fingers, keys and clicks while a replay is watched, then swaps the replay for a new run.
 * startHandOver comes first, since it sets the finger count sampleHandOver compares with;
 * takeOverFromReplay answers a frame whose takeOver is set.
 */
#include "game/watch_hand_over.h"

#include "render/render.h"
#include "replay/run_recorder.h"

namespace {

constexpr Color kClearColor = {0, 0, 0, 255};

}  // namespace

void startHandOver(WatchHandOver& handOver) {
    handOver.fingersBefore = GetTouchPointCount();
    handOver.tappedToPlay = false;
}

HandOverFrame sampleHandOver(WatchHandOver& handOver, bool replayEnded) {
    HandOverFrame frame = {};
    const int fingers = GetTouchPointCount();
    // Only a count rising from zero is a tap: 0 to 1 is one, 1 to 2 is not.
    frame.tapped = fingers > 0 && handOver.fingersBefore == 0;
    handOver.fingersBefore = fingers;
    const bool pressed = IsKeyPressed(KEY_ENTER) || IsKeyPressed(KEY_KP_ENTER) ||
                         IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
    if (replayEnded && frame.tapped) handOver.tappedToPlay = true;
    // A click in the frame a finger lands counts as that finger's, so it waits for the lift.
    frame.takeOver = replayEnded && ((pressed && !frame.tapped) || (handOver.tappedToPlay && fingers == 0));
    if (frame.takeOver) handOver.tappedToPlay = false;
    return frame;
}

void takeOverFromReplay(PlaySession& session) {
    World& world = *session.world;
    // The recorder gets the World before startRun resets it.
    if (session.loop.recorder != nullptr) recordRunStart(*session.loop.recorder, world);
    startRun(world);
    session.loop.accumulator = 0.0;
    session.loop.pendingLaunch = false;
    // The player is here: they just pressed. Whether they leave is judged
    // from the run's first frame on, not from before the replay.
    session.playerPresent = false;
    const InputDevice device = session.last.device;
    repaintBackdropIfCleared();
    BeginDrawing();
    ClearBackground(kClearColor);
    drawFrame(world, 0.0f, GetMousePosition(), false, device, usesPhoneLayout(device, GetTouchScreenScale()));
    EndDrawing();
}

// The recorded game held for hitstop where its frames ran out of steps after
// a hit; a step's event sets hitstop and the frame's remaining steps still
// run. So the viewer runs the steps due and holds only at a recorded hold
// while hitstop lasts: the sparks, the shake and the sounds fall as they did.
#include "replay/replay_viewer.h"

#include "game/frame.h"
#include "game/step.h"

namespace {

const double kStepSeconds = static_cast<double>(kStep);
const uint32_t kSkipSteps = static_cast<uint32_t>(kReplaySkipSeconds * 120.0f);

// Every step given, or the run won or lost: the steps a replay may hold
// after that are no part of the run and are never shown.
bool atEnd(const ReplayViewer& viewer) {
    return viewer.cursor.step >= viewer.total || replayRunOver(*viewer.world);
}

// One step of the replay; false when none is left.
bool stepOnce(ReplayViewer& viewer) {
    InputFrame input;
    if (atEnd(viewer) || !nextReplayInput(*viewer.replay, viewer.cursor, input)) {
        viewer.ended = true;
        return false;
    }
    stepWorld(*viewer.world, input, kStep);
    viewer.last = input;
    viewer.ended = atEnd(viewer);
    return true;
}

// Back to the run's start, keeping what was counted once.
void rewind(ReplayViewer& viewer) {
    startReplayRun(*viewer.world, *viewer.replay);
    viewer.cursor = ReplayCursor{};
    viewer.accumulator = 0.0;
    viewer.last = InputFrame{};
    viewer.last.mouse = viewer.world->body.pos;
    viewer.ended = atEnd(viewer);
}

bool holdsNow(const ReplayViewer& viewer) {
    return viewer.world->hitstop > 0.0f && replayHoldsHere(*viewer.replay, viewer.cursor);
}

}  // namespace

ViewerKeys sampleViewerKeys(World& world) {
    ViewerKeys keys = {};
    keys.pausePressed = IsKeyPressed(KEY_SPACE);
    keys.forwardPressed = IsKeyPressed(KEY_RIGHT);
    keys.backPressed = IsKeyPressed(KEY_LEFT);
    if (IsKeyPressed(KEY_F1)) world.reduceShake = !world.reduceShake;
    return keys;
}

void openViewer(ReplayViewer& viewer, const Replay& replay, World& world) {
    viewer = ReplayViewer{};
    viewer.replay = &replay;
    viewer.world = &world;
    // Counted once here: a seek or a step must not walk the whole replay.
    viewer.total = replayStepCount(replay);
    rewind(viewer);
}

void seekViewer(ReplayViewer& viewer, uint32_t step) {
    World& world = *viewer.world;
    const bool audioReady = world.audioReady;
    if (step < viewer.cursor.step) rewind(viewer);
    world.audioReady = false;  // a skip is silent
    while (viewer.cursor.step < step && stepOnce(viewer)) {
    }
    world.audioReady = audioReady;
    // The frames skipped would have faded what the skipped steps raised.
    world.shakeTrauma = 0.0f;
    world.flash = 0.0f;
    viewer.accumulator = 0.0;
}

int viewerFrame(ReplayViewer& viewer, const ViewerKeys& keys, float frameTime) {
    const float dt = frameTime < kMaxFrameTime ? frameTime : kMaxFrameTime;
    World& world = *viewer.world;
    if (keys.pausePressed) viewer.paused = !viewer.paused;
    const uint32_t at = viewer.cursor.step;
    if (keys.forwardPressed) {
        if (viewer.paused) {
            // One step as the game ran it, sound and all.
            return stepOnce(viewer) ? 1 : 0;
        }
        seekViewer(viewer, at + kSkipSteps);
    }
    if (keys.backPressed) {
        seekViewer(viewer, viewer.paused ? (at > 0 ? at - 1 : 0) : (at > kSkipSteps ? at - kSkipSteps : 0));
        return 0;
    }
    if (viewer.paused) return 0;

    fadeFeedback(world, dt);
    if (viewer.ended) return 0;
    if (holdsNow(viewer)) {
        world.hitstop -= dt;
        return 0;
    }
    viewer.accumulator += dt;
    int steps = 0;
    while (viewer.accumulator >= kStepSeconds && steps < kMaxStepsPerFrame && !holdsNow(viewer) &&
           stepOnce(viewer)) {
        viewer.accumulator -= kStepSeconds;
        ++steps;
    }
    if (viewer.ended) viewer.accumulator = 0.0;
    return steps;
}

float viewerAlpha(const ReplayViewer& viewer) {
    return static_cast<float>(viewer.accumulator / kStepSeconds);
}

// Playing a replay's steps back: the run start, the steps in order, and the
// whole run at once for a check.
#include "replay/replay_playback.h"

#include "game/step.h"

// The sounds, the audio state and the shake setting are carried across initWorld, since they
// belong to the caller and not to the run.
void startReplayRun(World& world, const Replay& replay) {
    const bool audioReady = world.audioReady;
    Sound sounds[kCueCount];
    for (int i = 0; i < kCueCount; ++i) sounds[i] = world.sounds[i];
    const bool reduceShake = world.reduceShake;
    initWorld(world);
    world.audioReady = audioReady;
    for (int i = 0; i < kCueCount; ++i) world.sounds[i] = sounds[i];
    world.reduceShake = reduceShake;
    // Set between the two calls, so that initWorld cannot replace it and startRun begins from the
    // recorded state.
    world.rngState = replay.rngAtStart;
    startRun(world);
}

bool nextReplayInput(const Replay& replay, ReplayCursor& cursor, InputFrame& input) {
    // Moves on only when the next step is asked for, and passes runs of zero steps. With runs of 2
    // and 3 steps, the third call finds inRun at 2, goes to the second run and gives its first
    // step.
    while (cursor.run < replay.inputs.size() && cursor.inRun >= replay.inputs[cursor.run].steps) {
        ++cursor.run;
        cursor.inRun = 0;
    }
    if (cursor.run >= replay.inputs.size()) return false;
    input = replay.inputs[cursor.run].input;
    ++cursor.inRun;
    ++cursor.step;
    while (cursor.hold < replay.holds.size() && replay.holds[cursor.hold] < cursor.step) ++cursor.hold;
    return true;
}

// A hold is numbered by the steps given before it: a hold of 2 matches after the second step and
// until the third is given. This needs holds in ascending order, as the cursor never goes back.
bool replayHoldsHere(const Replay& replay, const ReplayCursor& cursor) {
    return cursor.hold < replay.holds.size() && replay.holds[cursor.hold] == cursor.step;
}

bool replayRunOver(const World& world) {
    return world.mode == GameMode::Won || world.mode == GameMode::Lost;
}

RunEnd playedEnd(const World& world) {
    if (world.mode == GameMode::Won) return RunEnd::Won;
    if (world.mode == GameMode::Lost) return RunEnd::Lost;
    return RunEnd::Restarted;
}

bool replayEndMatches(const Replay& replay, const World& world) {
    return playedEnd(world) == replay.end && worldChecksum(world) == replay.checksum;
}

ReplayCheck checkReplay(const Replay& replay, World& world) {
    startReplayRun(world, replay);
    const uint32_t total = replayStepCount(replay);
    ReplayCheck check = {};
    ReplayCursor cursor = {};
    InputFrame input;
    while (cursor.step < total) {
        // Looked at only while steps remain, so a run won on step 100 of 100 passes, while one won
        // on step 99 stops there with stepsAfterEnd set.
        if (replayRunOver(world)) {
            check.stepsAfterEnd = true;
            break;
        }
        nextReplayInput(replay, cursor, input);
        stepWorld(world, input, kStep);
    }
    check.steps = cursor.step;
    check.checksum = worldChecksum(world);
    check.end = playedEnd(world);
    check.matched = !check.stepsAfterEnd && replayEndMatches(replay, world);
    return check;
}

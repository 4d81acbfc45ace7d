// A run recorded through the frame loop as the game records it: ENTER, then
// mixed play (a walk, launches at a moving point, focus) at a frame time, then
// a restart; the replay of the run it ended (or of the run lost before).
#pragma once

#include <cmath>
#include <memory>

#include "game/frame.h"
#include "replay/run_recorder.h"

namespace recorded_play {

inline FrameKeys mixedKeys(int i) {
    FrameKeys k = {};
    const float t = static_cast<float>(i);
    k.mouse = {700.0f + 300.0f * std::sin(0.07f * t), 365.0f + 200.0f * std::cos(0.05f * t)};
    k.keyboard.buttonPressed[MOUSE_BUTTON_LEFT] = i % 23 == 0;
    k.keyboard.buttonDown[MOUSE_BUTTON_RIGHT] = i % 31 > 20;
    k.keyboard.down[KEY_D] = k.keyboard.down[KEY_S] = i % 17 < 5;
    return k;
}

// `world` is left as the restart found it, the replay's end.
inline Replay recordRun(World& world, int frames, float frameTime) {
    initWorld(world);
    RunRecorder recorder;
    FrameLoop loop = {};
    loop.recorder = &recorder;
    FrameKeys enter = {};
    enter.keyboard.pressed[KEY_ENTER] = true;
    runFrame(world, loop, enter, frameTime);
    for (int i = 0; i < frames && world.mode == GameMode::Playing; ++i) {
        runFrame(world, loop, mixedKeys(i), frameTime);
    }
    // What R does first: the run under way ends as restarted.
    if (recorder.recording) recordRunStart(recorder, world);
    return recorder.finished.empty() ? Replay{} : recorder.finished.front();
}

}  // namespace recorded_play

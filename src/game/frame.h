// The per-frame logic of the main loop, with no window behind it: the
// devices turned into actions, the mode changes, feedback decay, hitstop and
// the fixed-step accumulator. play samples the devices from the platform
// layer and calls runFrame; tests call it with scripted keys, buttons and
// fingers.
#pragma once

#include "input/actions.h"
#include "input/input_device.h"
#include "game/input_frame.h"
#include "input/keyboard_input.h"
#include "input/pad_input.h"
#include "input/touch_input.h"
#include "game/world.h"

// The devices of one frame, as sampled.
struct FrameKeys {
    KeyboardKeys keyboard;  // the keys and mouse buttons
    Vector2 mouse;          // game pixels, as GetMousePosition maps the pointer
    // The player was taken away from the game this frame: the window lost
    // focus, was minimised or hidden, or the controller in play went away.
    // A run under way pauses, as Pause pauses it; only Pause resumes it.
    bool suspend;
    PadKeys pad;        // the controller that plays, if one does
    TouchKeys touch;    // the fingers on the screen
};

struct RunRecorder;  // run_recorder.h

// What the frame loop carries from one frame to the next that is not game
// state: the time not yet stepped, a launch waiting for a step, and each
// device's memory.
struct FrameLoop {
    double accumulator;   // seconds not yet simulated
    bool pendingLaunch;   // a launch press that found no step to run in
    GameMode pendingMode; // the mode that press was made in
    MouseMemory mouse;
    PadMemory pad;
    TouchMemory touch;
    AimMemory aim;        // what the stick and touch leave the housed body's aim at
    InputDevice device;   // the device used last, whose words the hints use
    RunRecorder* recorder;  // the runs' inputs go here when recording; null in play
};

struct FrameResult {
    InputFrame input;  // what the frame's steps saw (mouse and focus for drawing)
    float alpha;       // interpolation factor between the last two steps, 0..1
    int steps;         // fixed steps run this frame
    InputDevice device; // the device used last, as of this frame
};

constexpr float kMaxFrameTime = 1.0f / 15.0f;
constexpr int kMaxStepsPerFrame = 8;

// The shake and the flash fade with the frame time, in every mode.
void fadeFeedback(World& world, float dt);

// One frame, everything but drawing: the frame time capped, the title clock,
// the fading feedback, the devices' actions, the mode changes, the InputFrame
// sampled, then hitstop or the fixed steps. frameTime is the raw duration of
// the previous frame; it is capped here.
FrameResult runFrame(World& world, FrameLoop& loop, const FrameKeys& keys, float frameTime);

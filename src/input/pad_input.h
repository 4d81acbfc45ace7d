// The controller's share of a frame's input. The layer reports the playing
// controller in its own terms (buttons, sticks, triggers); the tables here
// turn its buttons and triggers into actions, and its sticks into a walk and
// an aim point, so the mode changes and the fixed step never know which
// device acted. runFrame calls these once per frame; what lasts between
// frames lives in PadMemory.
#pragma once

#include "input/actions.h"
#include "input/aim_memory.h"
#include "input/run_phase.h"

constexpr int kPadButtonCount = GAMEPAD_BUTTON_RIGHT_THUMB + 1;
constexpr int kPadAxisCount = GAMEPAD_AXIS_RIGHT_TRIGGER + 1;

// The playing controller as sampled this frame; all zero without one.
struct PadKeys {
    bool present;
    bool pressed[kPadButtonCount];  // by GamepadButton, this frame's presses
    bool down[kPadButtonCount];
    float axis[kPadAxisCount];      // by GamepadAxis: sticks -1..1, triggers -1 (rest)..1
};

struct PadBinding {
    int button;
    Action action;
    RunPhase when;
};

// A is the left click: it starts a run between runs and launches within one.
// START starts a run between runs and pauses or resumes within one.
constexpr PadBinding kPadBindings[] = {
    {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, Action::Start, RunPhase::Always},
    {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, Action::Launch, RunPhase::Always},
    {GAMEPAD_BUTTON_MIDDLE_RIGHT, Action::Start, RunPhase::BetweenRuns},
    {GAMEPAD_BUTTON_MIDDLE_RIGHT, Action::Pause, RunPhase::InRun},
    {GAMEPAD_BUTTON_RIGHT_TRIGGER_1, Action::Launch, RunPhase::Always},
    {GAMEPAD_BUTTON_MIDDLE_LEFT, Action::Restart, RunPhase::Always},
    {GAMEPAD_BUTTON_RIGHT_FACE_UP, Action::ToggleShake, RunPhase::Always},
    {GAMEPAD_BUTTON_LEFT_TRIGGER_1, Action::Focus, RunPhase::Always},
    {GAMEPAD_BUTTON_LEFT_FACE_UP, Action::WalkUp, RunPhase::Always},
    {GAMEPAD_BUTTON_LEFT_FACE_LEFT, Action::WalkLeft, RunPhase::Always},
    {GAMEPAD_BUTTON_LEFT_FACE_DOWN, Action::WalkDown, RunPhase::Always},
    {GAMEPAD_BUTTON_LEFT_FACE_RIGHT, Action::WalkRight, RunPhase::Always},
};

// The triggers are read as buttons: a press is the pull past the press
// point, a hold lasts until the release point.
struct TriggerBinding {
    int axis;
    Action action;
};

constexpr TriggerBinding kTriggerBindings[] = {
    {GAMEPAD_AXIS_RIGHT_TRIGGER, Action::Launch},
    {GAMEPAD_AXIS_LEFT_TRIGGER, Action::Focus},
};

struct PadMemory {
    bool triggerHeld[kPadAxisCount];  // by GamepadAxis, the triggers' only
    bool placesCrosshair;             // the controller, not the mouse, acted last
};

// A stick with its radial dead zone: 0 inside it, then rescaled so that the
// dead zone's edge reads 0, half tilt reads half and full tilt (or more, at a
// square gate's corners) reads 1, in the stick's own direction.
Vector2 stickWithDeadZone(Vector2 raw);

// Whether a trigger (-1 rest .. 1 full) counts as held, given whether it did
// last frame: a little hysteresis keeps a trigger resting near the threshold
// from launching again and again.
bool triggerHeld(float axis, bool wasHeld);

// The controller's actions added to `actions` through the tables, with
// `mode` the mode the frame began in. Updates the triggers' memory, and who
// places the crosshair: the controller from the frame any of its buttons or
// triggers is pressed or its right stick leaves the dead zone (and while the
// stick stays out), the mouse from the frame it moves.
void addPadActions(Actions& actions, const PadKeys& pad, GameMode mode, bool mouseMoved,
                   PadMemory& memory);

// Whether the player worked the controller this frame: a button pressed, a
// stick out of its dead zone or a trigger pulled past its press point.
bool padActed(const PadKeys& pad);

// The left stick's walk, length at most 1.
Vector2 padMove(const PadKeys& pad);

// Where the frame's aim point lies: the pointer's (the mouse, or a finger
// aiming), or the right stick's when the controller places the crosshair.
// Call after the mode changes.
Vector2 aimPoint(const World& world, Vector2 pointer, const PadKeys& pad, const PadMemory& memory,
                 AimMemory& aim);

// The right stick's aim point: its direction at a fixed reach from the Round
// in flight, or from the body while housed, kept inside the drawing. At rest,
// the Round's heading in flight; housed, the body's aim as the stick left it.
Vector2 stickAimPoint(const World& world, Vector2 stick, AimMemory& aim);

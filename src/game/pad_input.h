// The controller's share of a frame's input. The layer reports the playing
// controller in its own terms (buttons, sticks, triggers); these functions
// turn that into the same keys, move and aim point the keyboard and mouse
// give, so the mode keys and the fixed step never know which device acted.
// runFrame calls them once per frame; they keep what they need between frames
// in PadMemory.
#pragma once

#include "game/world.h"

constexpr int kPadButtonCount = GAMEPAD_BUTTON_RIGHT_THUMB + 1;
constexpr int kPadAxisCount = GAMEPAD_AXIS_RIGHT_TRIGGER + 1;

// The playing controller as sampled this frame; all zero without one.
struct PadKeys {
    bool present;
    bool pressed[kPadButtonCount];  // by GamepadButton, this frame's presses
    bool down[kPadButtonCount];
    float axis[kPadAxisCount];      // by GamepadAxis: sticks -1..1, triggers -1 (rest)..1
};

struct FrameKeys;  // frame.h: the keys of one frame, the controller's among them

struct PadMemory {
    bool leftTriggerHeld;
    bool rightTriggerHeld;
    bool placesCrosshair;  // the controller, not the mouse, acted last
    bool mouseKnown;
    Vector2 lastMouse;     // game pixels, last frame
    bool keepingAim;       // the housed body keeps keptAim while the stick rests
    Vector2 keptAim;       // unit
};

// Whether the mouse stands elsewhere than it did last frame (never on the
// first frame, when there is no last position to compare with).
bool mouseMovedSince(const PadMemory& memory, Vector2 mouse);

// A stick with its radial dead zone: 0 inside it, then rescaled so that the
// dead zone's edge reads 0, half tilt reads half and full tilt (or more, at a
// square gate's corners) reads 1, in the stick's own direction.
Vector2 stickWithDeadZone(Vector2 raw);

// Whether a trigger (-1 rest .. 1 full) counts as held, given whether it did
// last frame: a little hysteresis keeps a trigger resting near the threshold
// from launching again and again.
bool triggerHeld(float axis, bool wasHeld);

// The controller's buttons added to the keys, as their keyboard and mouse
// twins, with `mode` the mode the frame began in: A is the left click, the
// right trigger and shoulder are SPACE, START is ENTER before and after a run
// and ESC within one, BACK is R, Y is F1, the left trigger and shoulder are
// the right button, the d-pad is W, A, S, D. Updates the triggers' memory,
// and who places the crosshair: the controller from the frame any of its
// buttons or triggers is pressed or its right stick leaves the dead zone (and
// while the stick stays out), the mouse from the frame it moves.
FrameKeys withPadKeys(const FrameKeys& keys, GameMode mode, PadMemory& memory);

// Whether the player worked the controller this frame: a button pressed, a
// stick out of its dead zone or a trigger pulled past its press point.
bool padActed(const PadKeys& pad);

// The left stick's walk, length at most 1.
Vector2 padMove(const PadKeys& pad);

// Where the frame's aim point lies: the mouse's, or the right stick's when
// the controller places the crosshair. Call after the mode keys.
Vector2 aimPoint(const World& world, const FrameKeys& keys, PadMemory& memory);

// The right stick's aim point: its direction at a fixed reach from the Round
// in flight, or from the body while housed, kept inside the drawing. At rest,
// the Round's heading in flight; housed, the body's aim as the stick left it.
Vector2 stickAimPoint(const World& world, Vector2 stick, PadMemory& memory);

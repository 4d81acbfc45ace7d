// One frame of the main loop without the window: feedback decay, the
// devices' actions and the mode changes they make, the frame's input, and
// either hitstop or the fixed steps.
//
// Fixed steps of 1/120 s run from a double-precision accumulator, at most
// eight per frame; the frame time is capped at 1/15 s, exactly eight steps, so
// a stall slows the game instead of making it leap. A launch press is offered
// to the frame's first step only. At frame rates above 120, or during hitstop,
// a frame may run no step at all; its press is then carried to the first step
// of a later frame, so no click is lost, unless the mode changes first.
#include "game/frame.h"

#include "replay/run_recorder.h"
#include "input/run_phase.h"
#include "game/step.h"

namespace {

constexpr float kShakeDecay = 1.35f;  // per second of frame time
constexpr float kFlashDecay = 3.8f;   // per second of frame time

float decayed(float value, float rate, float dt) {
    const float v = value - rate * dt;
    return v > 0.0f ? v : 0.0f;
}

void beginRun(World& world, RunRecorder* recorder) {
    if (recorder) recordRunStart(*recorder, world);
    startRun(world);
}

void applyModeActions(World& world, const Actions& actions, bool suspend, RunRecorder* recorder) {
    if (did(actions, Action::Start) && betweenRuns(world.mode)) {
        beginRun(world, recorder);
    }
    if (did(actions, Action::Restart) && world.mode != GameMode::Title) {
        beginRun(world, recorder);
    }
    if (did(actions, Action::ToggleShake)) {
        world.reduceShake = !world.reduceShake;
    }
    if (did(actions, Action::Pause)) {
        if (world.mode == GameMode::Playing) {
            world.mode = GameMode::Paused;
        } else if (world.mode == GameMode::Paused) {
            world.mode = GameMode::Playing;
        }
    }
    // After Pause, so that a resume in the same frame as losing the player
    // still leaves the run paused.
    if (suspend && world.mode == GameMode::Playing) {
        world.mode = GameMode::Paused;
    }
}

float axis(const Actions& actions, Action positive, Action negative) {
    return (did(actions, positive) ? 1.0f : 0.0f) - (did(actions, negative) ? 1.0f : 0.0f);
}

// A finger landing wins a frame shared with another device: a phone's
// browser may follow a touch with a made-up mouse event.
InputDevice deviceUsedLast(InputDevice last, bool keyboardActed, const PadKeys& pad,
                           bool touchLanded) {
    if (touchLanded) return InputDevice::Touch;
    if (padActed(pad)) return InputDevice::Controller;
    if (keyboardActed) return InputDevice::KeyboardMouse;
    return last;
}

// The walk buttons', the stick's and the thumb's walks add up; the step walks
// a sum longer than 1 at full speed, so two devices together are never faster
// than one.
InputFrame sampleInput(const Actions& actions, const PadKeys& pad, const TouchMemory& touch) {
    InputFrame input = {};
    const Vector2 stick = padMove(pad);
    const Vector2 thumb = touchMove(touch);
    input.move = {axis(actions, Action::WalkRight, Action::WalkLeft) + stick.x + thumb.x,
                  axis(actions, Action::WalkDown, Action::WalkUp) + stick.y + thumb.y};
    input.mouse = actions.aim;
    input.launchPressed = did(actions, Action::Launch);
    input.focusHeld = did(actions, Action::Focus);
    return input;
}

}  // namespace

void fadeFeedback(World& world, float dt) {
    world.shakeTrauma = decayed(world.shakeTrauma, kShakeDecay, dt);
    world.flash = decayed(world.flash, kFlashDecay, dt);
}

FrameResult runFrame(World& world, FrameLoop& loop, const FrameKeys& keys, float frameTime) {
    const float dt = frameTime < kMaxFrameTime ? frameTime : kMaxFrameTime;
    const GameMode startMode = world.mode;
    if (startMode == GameMode::Title) {
        world.clock += dt;
    }
    fadeFeedback(world, dt);

    Actions actions = {};
    actions.aim = keys.mouse;
    const bool moved = mouseMoved(loop.mouse, keys.mouse);
    const bool keyboardActed = addKeyboardActions(actions, keys.keyboard) || moved;
    addPadActions(actions, keys.pad, startMode, moved, loop.pad);
    const TouchFrame touch = addTouchActions(actions, keys.touch, world, startMode, loop.touch, dt);
    loop.device = deviceUsedLast(loop.device, keyboardActed, keys.pad, touch.landed);
    applyModeActions(world, actions, keys.suspend, loop.recorder);

    // The click that starts, restarts, pauses or resumes never also launches,
    // and neither does one carried from before such a change. No frame returns
    // to the mode it began in, so a carried press whose mode still holds has
    // seen no change at all.
    FrameResult result = {};
    result.input = sampleInput(actions, keys.pad, loop.touch);
    result.input.mouse = aimPoint(world, actions.aim, keys.pad, loop.pad, loop.aim);
    result.device = loop.device;
    if (loop.device == InputDevice::Touch) {
        result.input.mouse = touchAimPoint(world, actions.aim, touch, loop.touch, loop.aim);
    }
    if (world.mode != startMode) {
        result.input.launchPressed = false;
    }
    if (loop.pendingLaunch && world.mode == loop.pendingMode) {
        result.input.launchPressed = true;
    }
    loop.pendingLaunch = false;

    if (world.hitstop > 0.0f) {
        world.hitstop -= dt;
        if (loop.recorder) recordHold(*loop.recorder);
    } else if (world.mode == GameMode::Playing) {
        loop.accumulator += dt;
        const double step = static_cast<double>(kStep);
        while (loop.accumulator >= step && result.steps < kMaxStepsPerFrame) {
            const bool inPlay = world.mode == GameMode::Playing;
            stepWorld(world, result.input, kStep);
            if (loop.recorder && inPlay) recordStep(*loop.recorder, result.input, world);
            loop.accumulator -= step;
            result.input.launchPressed = false;
            ++result.steps;
        }
    } else {
        loop.accumulator = 0.0;
    }
    if (result.input.launchPressed) {
        loop.pendingLaunch = true;
        loop.pendingMode = world.mode;
    } else {
        loop.touch.launchAimKept = false;
    }
    result.alpha = static_cast<float>(loop.accumulator / static_cast<double>(kStep));
    return result;
}

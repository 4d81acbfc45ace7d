// One frame of the main loop without the window: feedback decay, the mode
// keys, the frame's input, and either hitstop or the fixed steps.
//
// Fixed steps of 1/120 s run from a double-precision accumulator, at most
// eight per frame; the frame time is capped at 1/15 s, exactly eight steps, so
// a stall slows the game instead of making it leap. A launch press is offered
// to the frame's first step only. At frame rates above 120, or during hitstop,
// a frame may run no step at all; its press is then carried to the first step
// of a later frame, so no click is lost, unless the mode changes first.
#include "game/frame.h"

#include "game/run_recorder.h"
#include "game/run_phase.h"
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

void applyModeKeys(World& world, const FrameKeys& keys, RunRecorder* recorder) {
    if ((keys.enterPressed || keys.leftPressed) && betweenRuns(world.mode)) {
        beginRun(world, recorder);
    }
    if (keys.rPressed && world.mode != GameMode::Title) {
        beginRun(world, recorder);
    }
    if (keys.f1Pressed) {
        world.reduceShake = !world.reduceShake;
    }
    if (keys.escapePressed) {
        if (world.mode == GameMode::Playing) {
            world.mode = GameMode::Paused;
        } else if (world.mode == GameMode::Paused) {
            world.mode = GameMode::Playing;
        }
    }
    // After ESC, so that a resume in the same frame as losing the player
    // still leaves the run paused.
    if (keys.suspend && world.mode == GameMode::Playing) {
        world.mode = GameMode::Paused;
    }
}

float axis(bool positive, bool negative) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

bool keyboardOrMouseActed(const FrameKeys& keys, bool mouseMoved) {
    return mouseMoved || keys.enterPressed || keys.leftPressed || keys.spacePressed ||
           keys.rPressed || keys.f1Pressed || keys.escapePressed || keys.wDown || keys.aDown ||
           keys.sDown || keys.dDown || keys.rightDown;
}

// A finger landing wins a frame shared with another device: a phone's
// browser may follow a touch with a made-up mouse event.
InputDevice deviceUsedLast(InputDevice last, const FrameKeys& keys, bool mouseMoved,
                           bool touchLanded) {
    if (touchLanded) return InputDevice::Touch;
    if (padActed(keys.pad)) return InputDevice::Controller;
    if (keyboardOrMouseActed(keys, mouseMoved)) return InputDevice::KeyboardMouse;
    return last;
}

// The keys' walk, the stick's and the thumb's add up; the step walks a sum
// longer than 1 at full speed, so two devices together are never faster than
// one.
InputFrame sampleInput(const FrameKeys& keys, const TouchMemory& touch) {
    InputFrame input = {};
    const Vector2 stick = padMove(keys.pad);
    const Vector2 thumb = touchMove(touch);
    input.move = {axis(keys.dDown, keys.aDown) + stick.x + thumb.x,
                  axis(keys.sDown, keys.wDown) + stick.y + thumb.y};
    input.mouse = keys.mouse;
    input.launchPressed = keys.leftPressed || keys.spacePressed;
    input.focusHeld = keys.rightDown;
    return input;
}

}  // namespace

void fadeFeedback(World& world, float dt) {
    world.shakeTrauma = decayed(world.shakeTrauma, kShakeDecay, dt);
    world.flash = decayed(world.flash, kFlashDecay, dt);
}

FrameResult runFrame(World& world, FrameClock& clock, const FrameKeys& keys, float frameTime) {
    const float dt = frameTime < kMaxFrameTime ? frameTime : kMaxFrameTime;
    const GameMode startMode = world.mode;
    if (startMode == GameMode::Title) {
        world.clock += dt;
    }
    fadeFeedback(world, dt);

    const bool mouseMoved = mouseMovedSince(clock.pad, keys.mouse);
    FrameKeys all = withPadKeys(keys, startMode, clock.pad);
    const TouchFrame touch = addTouchKeys(all, world, startMode, clock.touch, dt);
    clock.device = deviceUsedLast(clock.device, keys, mouseMoved, touch.landed);
    applyModeKeys(world, all, clock.recorder);

    // The click that starts, restarts, pauses or resumes never also launches,
    // and neither does one carried from before such a change. No frame returns
    // to the mode it began in, so a carried press whose mode still holds has
    // seen no change at all.
    FrameResult result = {};
    result.input = sampleInput(all, clock.touch);
    result.input.mouse = aimPoint(world, all, clock.pad);
    result.device = clock.device;
    if (clock.device == InputDevice::Touch) {
        result.input.mouse = touchAimPoint(world, all, touch, clock.touch, clock.pad);
    }
    if (world.mode != startMode) {
        result.input.launchPressed = false;
    }
    if (clock.pendingLaunch && world.mode == clock.pendingMode) {
        result.input.launchPressed = true;
    }
    clock.pendingLaunch = false;

    if (world.hitstop > 0.0f) {
        world.hitstop -= dt;
        if (clock.recorder) recordHold(*clock.recorder);
    } else if (world.mode == GameMode::Playing) {
        clock.accumulator += dt;
        const double step = static_cast<double>(kStep);
        while (clock.accumulator >= step && result.steps < kMaxStepsPerFrame) {
            const bool inPlay = world.mode == GameMode::Playing;
            stepWorld(world, result.input, kStep);
            if (clock.recorder && inPlay) recordStep(*clock.recorder, result.input, world);
            clock.accumulator -= step;
            result.input.launchPressed = false;
            ++result.steps;
        }
    } else {
        clock.accumulator = 0.0;
    }
    if (result.input.launchPressed) {
        clock.pendingLaunch = true;
        clock.pendingMode = world.mode;
    } else {
        clock.touch.launchAimKept = false;
    }
    result.alpha = static_cast<float>(clock.accumulator / static_cast<double>(kStep));
    return result;
}

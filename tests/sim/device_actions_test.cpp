// Every action by every device, in a row, through runFrame: key presses,
// mouse clicks, controller buttons and triggers, and taps and held fingers,
// one after another in one game as a player switching devices gives them.
// Each frame must do what its action does and nothing else, so a binding
// missing from a table, or bound to the wrong action, fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "frame_keys.h"
#include "input/run_phase.h"

namespace {

constexpr float kSixtyHz = 1.0f / 60.0f;
constexpr Vector2 kMouse = {900.0f, 365.0f};
constexpr int kMarker = 4321;  // a score no frame here earns: only a run start clears it

enum class Device { Key, Mouse, Pad, Trigger, Tap, Finger, Thumb };

struct Gesture {
    Device device;
    int code;    // key, mouse button, controller button or trigger axis; unused for fingers
    bool held;   // held down without a new press (keys, buttons)
    Vector2 at;  // where a finger lands; a Thumb then slides a full reach right
};

Gesture key(int code) { return {Device::Key, code, false, {}}; }
Gesture keyHeld(int code) { return {Device::Key, code, true, {}}; }
Gesture click(int button) { return {Device::Mouse, button, false, {}}; }
Gesture mouseHeld(int button) { return {Device::Mouse, button, true, {}}; }
Gesture pad(int button) { return {Device::Pad, button, false, {}}; }
Gesture padHeld(int button) { return {Device::Pad, button, true, {}}; }
Gesture trigger(int axis) { return {Device::Trigger, axis, false, {}}; }
Gesture tap(Vector2 at) { return {Device::Tap, 0, false, at}; }
Gesture finger(Vector2 at) { return {Device::Finger, 0, true, at}; }
Gesture thumbSlide(Vector2 at) { return {Device::Thumb, 0, true, at}; }

// The centre of the touch button with this role, on the picture at its own size.
Vector2 button(TouchRole role) {
    const TouchLayout layout = layoutTouchButtons(TouchScreen{});
    for (const TouchButton& b : layout.buttons) {
        if (b.role == role) return {b.area.x + 0.5f * b.area.width, b.area.y + 0.5f * b.area.height};
    }
    ADD_FAILURE() << "no touch button for the role";
    return {};
}

constexpr Vector2 kArena = {900.0f, 300.0f};      // right of the stick's side
constexpr Vector2 kLeftSide = {380.0f, 250.0f};   // the stick's side, clear of the body
constexpr Vector2 kThumb = {220.0f, 480.0f};

struct Play {
    const char* what;
    Gesture gesture;
    Action action;  // what the gesture must do, and nothing more
};

const Play kPlays[] = {
    {"ENTER starts", key(KEY_ENTER), Action::Start},
    {"ESC pauses", key(KEY_ESCAPE), Action::Pause},
    {"START resumes", pad(GAMEPAD_BUTTON_MIDDLE_RIGHT), Action::Pause},
    {"a tap on II pauses", tap(button(TouchRole::Pause)), Action::Pause},
    {"F1 toggles the shake", key(KEY_F1), Action::ToggleShake},
    {"Y toggles the shake", pad(GAMEPAD_BUTTON_RIGHT_FACE_UP), Action::ToggleShake},
    {"a tap on SHAKE toggles the shake", tap(button(TouchRole::Shake)), Action::ToggleShake},
    {"a tap on RESUME resumes", tap(button(TouchRole::Resume)), Action::Pause},
    {"START pauses", pad(GAMEPAD_BUTTON_MIDDLE_RIGHT), Action::Pause},
    {"a tap on RESTART restarts", tap(button(TouchRole::Restart)), Action::Restart},
    {"SPACE launches", key(KEY_SPACE), Action::Launch},
    {"R restarts", key(KEY_R), Action::Restart},
    {"a click launches", click(MOUSE_BUTTON_LEFT), Action::Launch},
    {"BACK restarts", pad(GAMEPAD_BUTTON_MIDDLE_LEFT), Action::Restart},
    {"A launches", pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN), Action::Launch},
    {"R restarts again", key(KEY_R), Action::Restart},
    {"the right shoulder launches", pad(GAMEPAD_BUTTON_RIGHT_TRIGGER_1), Action::Launch},
    {"BACK restarts again", pad(GAMEPAD_BUTTON_MIDDLE_LEFT), Action::Restart},
    {"the right trigger launches", trigger(GAMEPAD_AXIS_RIGHT_TRIGGER), Action::Launch},
    {"R restarts once more", key(KEY_R), Action::Restart},
    {"a tap in the arena launches", tap(kArena), Action::Launch},
    {"BACK restarts once more", pad(GAMEPAD_BUTTON_MIDDLE_LEFT), Action::Restart},
    {"a tap on the stick's side launches", tap(kLeftSide), Action::Launch},
    {"ESC pauses again", key(KEY_ESCAPE), Action::Pause},
    {"a second tap on RESTART restarts", tap(button(TouchRole::Restart)), Action::Restart},
    {"the right button holds focus", mouseHeld(MOUSE_BUTTON_RIGHT), Action::Focus},
    {"the left shoulder holds focus", padHeld(GAMEPAD_BUTTON_LEFT_TRIGGER_1), Action::Focus},
    {"the left trigger holds focus", trigger(GAMEPAD_AXIS_LEFT_TRIGGER), Action::Focus},
    {"a finger on FOCUS holds focus", finger(button(TouchRole::Focus)), Action::Focus},
    {"W walks up", keyHeld(KEY_W), Action::WalkUp},
    {"A walks left", keyHeld(KEY_A), Action::WalkLeft},
    {"S walks down", keyHeld(KEY_S), Action::WalkDown},
    {"D walks right", keyHeld(KEY_D), Action::WalkRight},
    {"the d-pad walks up", padHeld(GAMEPAD_BUTTON_LEFT_FACE_UP), Action::WalkUp},
    {"the d-pad walks left", padHeld(GAMEPAD_BUTTON_LEFT_FACE_LEFT), Action::WalkLeft},
    {"the d-pad walks down", padHeld(GAMEPAD_BUTTON_LEFT_FACE_DOWN), Action::WalkDown},
    {"the d-pad walks right", padHeld(GAMEPAD_BUTTON_LEFT_FACE_RIGHT), Action::WalkRight},
    {"a thumb slid right walks right", thumbSlide(kThumb), Action::WalkRight},
    // Each start below follows a lost run.
    {"a click starts", click(MOUSE_BUTTON_LEFT), Action::Start},
    {"the keypad's ENTER starts", key(KEY_KP_ENTER), Action::Start},
    {"A starts", pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN), Action::Start},
    {"START starts", pad(GAMEPAD_BUTTON_MIDDLE_RIGHT), Action::Start},
    {"a tap starts", tap(kArena), Action::Start},
};

// One game, driven frame by frame with one gesture at a time. A present
// controller rests between its presses, as one lying on the desk does.
struct Player {
    std::unique_ptr<World> world = std::make_unique<World>();
    FrameLoop loop = {};
    int nextFinger = 1;
    int heldFinger = 0;  // a finger still on the glass from the last frame, or 0

    Player() { initWorld(*world); }

    FrameKeys resting() {
        FrameKeys k = {};
        k.mouse = kMouse;
        k.pad.present = true;
        k.pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
        k.pad.axis[GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
        return k;
    }

    FrameResult frame(const FrameKeys& keys) { return runFrame(*world, loop, keys, kSixtyHz); }

    // The last frame's result is the gesture's.
    FrameResult play(const Gesture& g) {
        FrameKeys k = resting();
        TouchPoint& point = k.touch.points[0];
        switch (g.device) {
            case Device::Key:
                if (g.held) holdKey(k, g.code); else pressKey(k, g.code);
                break;
            case Device::Mouse:
                if (g.held) holdButton(k, g.code); else pressButton(k, g.code);
                break;
            case Device::Pad:
                k.pad.down[g.code] = true;
                k.pad.pressed[g.code] = !g.held;
                break;
            case Device::Trigger: k.pad.axis[g.code] = 1.0f; break;
            case Device::Tap:  // lands and lifts between two frames
            case Device::Finger:
                k.touch.count = 1;
                point = TouchPoint{nextFinger++, g.at, g.device == Device::Tap};
                break;
            case Device::Thumb:
                k.touch.count = 1;
                point = TouchPoint{nextFinger, g.at, false};
                frame(k);
                point.pos.x += kStickReach;
                ++nextFinger;
                break;
        }
        return frame(k);
    }
};

struct Before {
    GameMode mode;
    bool reduceShake;
    bool inFlight;
};

void expectOnly(Action action, const Before& was, const World& world, const FrameResult& r) {
    const bool starts = action == Action::Start || action == Action::Restart;
    GameMode mode = was.mode;
    if (starts) mode = GameMode::Playing;
    if (action == Action::Pause) mode = was.mode == GameMode::Playing ? GameMode::Paused : GameMode::Playing;
    EXPECT_EQ(world.mode, mode);
    EXPECT_EQ(world.score == 0, starts) << "a run starts on Start and Restart only";
    EXPECT_EQ(world.reduceShake != was.reduceShake, action == Action::ToggleShake);
    EXPECT_EQ(world.round.inFlight, action == Action::Launch || (was.inFlight && !starts));
    EXPECT_EQ(r.input.focusHeld, action == Action::Focus);
    const Vector2 walk = {action == Action::WalkRight ? 1.0f : action == Action::WalkLeft ? -1.0f : 0.0f,
                          action == Action::WalkDown ? 1.0f : action == Action::WalkUp ? -1.0f : 0.0f};
    EXPECT_NEAR(r.input.move.x, walk.x, 1e-5f);
    EXPECT_NEAR(r.input.move.y, walk.y, 1e-5f);
}

TEST(DeviceActions, EveryActionByEveryDeviceInARow) {
    Player p;
    World& world = *p.world;
    for (const Play& play : kPlays) {
        SCOPED_TRACE(play.what);
        if (play.action == Action::Start && world.mode != GameMode::Title) world.mode = GameMode::Lost;
        if (play.action == Action::Start) {
            ASSERT_TRUE(betweenRuns(world.mode));
        } else {
            ASSERT_FALSE(betweenRuns(world.mode)) << "the row before left no run under way";
        }
        if (play.action == Action::Launch) {
            ASSERT_FALSE(world.round.inFlight) << "a launch needs the Round housed";
        }
        world.score = kMarker;
        const Before was = {world.mode, world.reduceShake, world.round.inFlight};
        const FrameResult r = p.play(play.gesture);
        expectOnly(play.action, was, world, r);
    }
}

// The aim point, by each device in a row, while the Round flies.
TEST(DeviceActions, TheMouseTheRightStickAndAFingerEachPlaceTheAim) {
    Player p;
    World& world = *p.world;
    p.play(key(KEY_ENTER));
    p.play(key(KEY_SPACE));
    ASSERT_TRUE(world.round.inFlight);

    FrameKeys k = p.resting();
    k.mouse = {1000.0f, 200.0f};
    FrameResult r = p.frame(k);
    EXPECT_EQ(r.input.mouse.x, 1000.0f);
    EXPECT_EQ(r.input.mouse.y, 200.0f);

    k = p.resting();
    k.mouse = {1000.0f, 200.0f};
    k.pad.axis[GAMEPAD_AXIS_RIGHT_Y] = -1.0f;  // straight up
    const Vector2 from = world.round.pos;
    r = p.frame(k);
    EXPECT_NEAR(r.input.mouse.x, from.x, 1.0f) << "the stick aims straight up from the Round";
    EXPECT_LT(r.input.mouse.y, from.y - 100.0f);

    r = p.play(finger(kArena));
    EXPECT_EQ(r.input.mouse.x, kArena.x);
    EXPECT_EQ(r.input.mouse.y, kArena.y);
    EXPECT_EQ(world.mode, GameMode::Playing);
}

}  // namespace

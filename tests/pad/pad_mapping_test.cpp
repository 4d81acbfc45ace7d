// The controller mapping on its own, without a device: the sticks' dead zone
// and rescale, the triggers' hysteresis, the buttons' actions in every mode,
// and where the right stick puts the aim point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/frame.h"
#include "input/pad_input.h"
#include "sim/frame_keys.h"

namespace {

// At the game's 1/120 s step, one such frame leaves room for two steps, so a launch pressed in it
// can already show in the world when runFrame returns.
constexpr float kSixtyHz = 1.0f / 60.0f;  // two fixed steps
// Every unclipped expectation in kAimCases is this far from its start: housed at x 300 with the
// stick right gives 300 + 240 = 540.
constexpr float kReach = 240.0f;          // px, the stick's aim point from what it turns
constexpr Vector2 kMouse = {900.0f, 365.0f};

float lengthOf(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A trigger's axis runs from -1 at rest to 1 fully pulled, so the zeros from `= {}` would mean
// half travel, which already counts as held. Both triggers have to be put to -1 here, or every
// test built on this pad would start with focus held and a launch pulled.
PadKeys restingPad() {
    PadKeys pad = {};
    pad.present = true;
    pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    pad.axis[GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    return pad;
}

// No key is held unless the caller adds one. Tests that leave out the mouse get the same point
// every frame, so the pointer never seems to move and cannot take the crosshair.
FrameKeys keysWith(const PadKeys& pad, Vector2 mouse = kMouse) {
    FrameKeys keys = {};
    keys.mouse = mouse;
    keys.pad = pad;
    return keys;
}

// ---- Sticks -------------------------------------------------------------------

struct StickCase {
    const char* what;
    Vector2 raw;
    float reads;  // length after the dead zone, in the raw direction
};

// The dead zone ends at tilt 0.2, and the stretch from 0.2 to 0.5 is spread over 0 to 0.5, a slope
// of 5/3: 0.23 reads 0.03 * 5/3 = 0.05 and 0.275 reads 0.075 * 5/3 = 0.125. From half tilt on the
// reading is the tilt itself, capped at 1, which the corner of length 1.41 shows. The zone goes by
// the stick's length, not by each axis.
const StickCase kStickCases[] = {
    {"resting", {0.0f, 0.0f}, 0.0f},
    {"drift inside the dead zone", {0.12f, -0.1f}, 0.0f},
    {"on the dead zone's edge", {0.0f, 0.2f}, 0.0f},
    {"just past the edge reads little", {0.23f, 0.0f}, 0.05f},
    {"a quarter of the way from the edge to half", {-0.275f, 0.0f}, 0.125f},
    {"half tilt reads half", {0.5f, 0.0f}, 0.5f},
    {"half tilt on a diagonal reads half", {-0.35355339f, 0.35355339f}, 0.5f},
    {"three quarters", {0.0f, -0.75f}, 0.75f},
    {"full tilt", {-1.0f, 0.0f}, 1.0f},
    {"a square gate's corner reads no more than full", {1.0f, 1.0f}, 1.0f},
};

TEST(PadSticks, DeadZoneAndRescaleAsTheTableSays) {
    for (const StickCase& c : kStickCases) {
        SCOPED_TRACE(c.what);
        const Vector2 v = stickWithDeadZone(c.raw);
        EXPECT_NEAR(lengthOf(v), c.reads, 1e-5f);
        // A reading of zero has no direction, and both divisions below would be by zero for the
        // resting stick.
        if (c.reads > 0.0f) {
            const float r = lengthOf(c.raw);
            EXPECT_NEAR(v.x / c.reads, c.raw.x / r, 1e-5f) << "the direction is the stick's";
            EXPECT_NEAR(v.y / c.reads, c.raw.y / r, 1e-5f);
        }
    }
}

// Tilt rises by 0.001 per pass, so the steepest part, with slope 5/3, adds about 0.00167 and stays
// under the 0.002 limit. A dead zone that only cut off small tilts without rescaling would jump by
// 0.2 at its edge and fail here.
TEST(PadSticks, ReadingGrowsWithTiltWithoutAJump) {
    float last = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float r = i / 1000.0f;
        const float reads = lengthOf(stickWithDeadZone({r, 0.0f}));
        EXPECT_GE(reads, last);
        EXPECT_LE(reads - last, 0.002f) << "at tilt " << r;
        last = reads;
    }
    EXPECT_FLOAT_EQ(last, 1.0f);
}

// ---- Triggers -------------------------------------------------------------------

// One trigger pulled through a sequence of travels (0 rest .. 1 full), a frame each.
struct TriggerFrame {
    float travel;
    bool held;
    bool pulled;  // a launch press on the right trigger
};

// The rows are one continuous pull and depend on their order. A trigger becomes held at 0.5 and
// lets go somewhere between 0.41 and 0.39, so 0.45 is still held on the way down, while 0.48 after
// the release is not. `pulled` is true only in the frame where `held` turns true.
const std::vector<TriggerFrame> kTriggerFrames = {
    {0.0f, false, false},  {0.3f, false, false},  {0.49f, false, false},
    {0.5f, true, true},    {0.8f, true, false},   {0.45f, true, false},  // hysteresis holds it
    {0.41f, true, false},  {0.39f, false, false}, {0.48f, false, false},  // not yet again
    {1.0f, true, true},    {1.0f, true, false},   {0.0f, false, false},
};

TEST(PadTriggers, PressPastHalfTravelReleaseALittleBelow) {
    // Lives outside the loop because the hysteresis needs last frame's state; the Actions are new
    // each frame, so a launch seen there belongs to that frame alone.
    PadMemory memory = {};
    for (size_t i = 0; i < kTriggerFrames.size(); ++i) {
        const TriggerFrame& f = kTriggerFrames[i];
        SCOPED_TRACE(testing::Message() << "frame " << i << " at travel " << f.travel);
        PadKeys pad = restingPad();
        // Travel 0 to 1 becomes the axis range -1 to 1, so the press point of 0.5 lies at axis 0.
        // Both triggers get the same travel, which lets one table check the left as a hold and the
        // right as a press.
        pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER] = 2.0f * f.travel - 1.0f;
        pad.axis[GAMEPAD_AXIS_RIGHT_TRIGGER] = 2.0f * f.travel - 1.0f;
        Actions all = {};
        addPadActions(all, pad, GameMode::Playing, false, memory);
        EXPECT_EQ(did(all, Action::Focus), f.held) << "the left trigger is focus";
        EXPECT_EQ(did(all, Action::Launch), f.pulled) << "the right trigger launches on the pull only";
    }
}

TEST(PadTriggers, AnUnpluggedControllerHoldsNothing) {
    PadMemory memory = {};
    PadKeys pad = restingPad();
    pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER] = 1.0f;
    Actions held = {};
    addPadActions(held, pad, GameMode::Playing, false, memory);
    EXPECT_TRUE(did(held, Action::Focus));
    Actions gone = {};
    // An empty PadKeys has its trigger axes at 0, which is half travel and would press a connected
    // controller's trigger. Focus must end because the pad is absent, whatever its axes say, and
    // the remembered hold must be cleared too.
    addPadActions(gone, PadKeys{}, GameMode::Playing, false, memory);
    EXPECT_FALSE(did(gone, Action::Focus));
    EXPECT_FALSE(memory.triggerHeld[GAMEPAD_AXIS_LEFT_TRIGGER]);
}

// ---- Buttons through the frame --------------------------------------------------

struct ButtonCase {
    const char* what;
    GameMode before;
    int button;
    GameMode after;
    bool runStarts;
    bool launches;
};

// The same button can both start a run and launch, or both start and pause, so the rows pin down
// that one press does one thing: A on a panel starts but leaves the Round housed, and START on the
// title ends in Playing, not Paused.
const ButtonCase kButtonCases[] = {
    {"A on the title starts without launching", GameMode::Title,
     GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GameMode::Playing, true, false},
    {"START on the title starts, unpaused, without launching", GameMode::Title,
     GAMEPAD_BUTTON_MIDDLE_RIGHT, GameMode::Playing, true, false},
    {"START on the won panel starts", GameMode::Won, GAMEPAD_BUTTON_MIDDLE_RIGHT,
     GameMode::Playing, true, false},
    {"A on the lost panel starts without launching", GameMode::Lost,
     GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GameMode::Playing, true, false},
    {"the right shoulder on the title does nothing", GameMode::Title,
     GAMEPAD_BUTTON_RIGHT_TRIGGER_1, GameMode::Title, false, false},
    {"START while playing pauses", GameMode::Playing, GAMEPAD_BUTTON_MIDDLE_RIGHT,
     GameMode::Paused, false, false},
    {"START while paused resumes", GameMode::Paused, GAMEPAD_BUTTON_MIDDLE_RIGHT,
     GameMode::Playing, false, false},
    {"A while playing launches", GameMode::Playing, GAMEPAD_BUTTON_RIGHT_FACE_DOWN,
     GameMode::Playing, false, true},
    {"the right shoulder while playing launches", GameMode::Playing,
     GAMEPAD_BUTTON_RIGHT_TRIGGER_1, GameMode::Playing, false, true},
    {"A while paused does nothing", GameMode::Paused, GAMEPAD_BUTTON_RIGHT_FACE_DOWN,
     GameMode::Paused, false, false},
    {"BACK while playing restarts", GameMode::Playing, GAMEPAD_BUTTON_MIDDLE_LEFT,
     GameMode::Playing, true, false},
    {"BACK while paused restarts", GameMode::Paused, GAMEPAD_BUTTON_MIDDLE_LEFT,
     GameMode::Playing, true, false},
    {"BACK on the title does nothing", GameMode::Title, GAMEPAD_BUTTON_MIDDLE_LEFT,
     GameMode::Title, false, false},
    {"B is not bound", GameMode::Playing, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GameMode::Playing,
     false, false},
};

TEST(PadButtons, ButtonsChangeTheModeAsTheTableSays) {
    static World world;
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.what);
        initWorld(world);
        if (c.before != GameMode::Title) {
            startRun(world);
            // A marker that tells a new run from a continued one: starting a run puts the score
            // back to 0, so 777 is gone only if the button restarted. The title rows do not set
            // it, which is why the score check below leaves them out.
            world.score = 777;
        }
        // Set after startRun, which would otherwise decide the mode itself.
        world.mode = c.before;
        FrameLoop loop = {};
        PadKeys pad = restingPad();
        // A fresh press shows in both arrays: `pressed` for the frame it goes down, `down` for as
        // long as it is held.
        pad.pressed[c.button] = true;
        pad.down[c.button] = true;
        runFrame(world, loop, keysWith(pad), kSixtyHz);
        EXPECT_EQ(world.mode, c.after);
        EXPECT_EQ(world.round.inFlight, c.launches);
        if (c.after != c.before || c.runStarts) {
            EXPECT_FALSE(loop.pendingLaunch) << "no press is carried into the new run or mode";
        }
        if (c.before != GameMode::Title) {
            EXPECT_EQ(world.score == 0, c.runStarts);
        }
    }
}

// Y is given only as pressed and the D-pad only as down, so the toggle has to act on the press and
// the walk on the hold. Up is negative y, and the diagonal stays (1, -1), not shortened to unit
// length.
TEST(PadButtons, YTogglesReducedShakeAndTheDPadWalksLikeTheKeys) {
    static World world;
    initWorld(world);
    startRun(world);
    FrameLoop loop = {};
    PadKeys pad = restingPad();
    pad.pressed[GAMEPAD_BUTTON_RIGHT_FACE_UP] = true;
    pad.down[GAMEPAD_BUTTON_LEFT_FACE_UP] = true;
    pad.down[GAMEPAD_BUTTON_LEFT_FACE_RIGHT] = true;
    const FrameResult r = runFrame(world, loop, keysWith(pad), kSixtyHz);
    EXPECT_TRUE(world.reduceShake);
    EXPECT_EQ(r.input.move.x, 1.0f);
    EXPECT_EQ(r.input.move.y, -1.0f);
}

// ---- Move -------------------------------------------------------------------

struct MoveCase {
    const char* what;
    Vector2 stick;
    bool keyD;
    Vector2 move;
};

// The sum is not capped at this point: half tilt plus a held D gives 0.5 + 1 = 1.5. The resting
// row has length 0.18, just inside the dead zone.
const MoveCase kMoveCases[] = {
    {"a resting stick does not walk", {0.1f, 0.15f}, false, {0.0f, 0.0f}},
    {"half tilt walks at half", {0.0f, 0.5f}, false, {0.0f, 0.5f}},
    {"stick and key together add up", {0.5f, 0.0f}, true, {1.5f, 0.0f}},
};

TEST(PadMove, LeftStickAddsToTheKeysWalk) {
    static World world;
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.what);
        initWorld(world);
        startRun(world);
        // The frame's input is still filled in while paused, so the walk can be read from the
        // result without the world moving.
        world.mode = GameMode::Paused;
        FrameLoop loop = {};
        PadKeys pad = restingPad();
        pad.axis[GAMEPAD_AXIS_LEFT_X] = c.stick.x;
        pad.axis[GAMEPAD_AXIS_LEFT_Y] = c.stick.y;
        FrameKeys keys = keysWith(pad);
        if (c.keyD) holdKey(keys, KEY_D);
        const FrameResult r = runFrame(world, loop, keys, kSixtyHz);
        EXPECT_NEAR(r.input.move.x, c.move.x, 1e-5f);
        EXPECT_NEAR(r.input.move.y, c.move.y, 1e-5f);
    }
}

// ---- Aim point ------------------------------------------------------------------

struct AimCase {
    const char* what;
    bool inFlight;
    Vector2 from;     // the Round in flight, or the body
    Vector2 heading;  // the Round's velocity, or the body's aim
    Vector2 stick;    // raw
    Vector2 point;    // expected aim point
};

// The point lies 240 px from `from` along the stick, however far it is tilted, or along the
// heading when the stick rests: aim (0.6, -0.8) gives (300 + 144, 365 - 192). At an edge the whole
// offset is shortened. In the corner row the full point would be (56, -42); the top limit of 24
// allows 126 / 0.8 = 157.5 px, so x is 200 - 0.6 * 157.5 = 105.5. Clamping x and y separately
// would give (56, 24) and bend the direction.
const AimCase kAimCases[] = {
    {"housed, stick right", false, {300.0f, 365.0f}, {0.0f, -1.0f}, {1.0f, 0.0f},
     {540.0f, 365.0f}},
    {"housed, stick half down-left points the same way", false, {600.0f, 300.0f},
     {1.0f, 0.0f}, {-0.3f, 0.3f}, {600.0f - 169.70563f, 300.0f + 169.70563f}},
    {"housed, stick at rest keeps the body's aim", false, {300.0f, 365.0f}, {0.6f, -0.8f},
     {0.05f, 0.1f}, {444.0f, 173.0f}},
    {"in flight, stick up", true, {640.0f, 400.0f}, {980.0f, 0.0f}, {0.0f, -1.0f},
     {640.0f, 160.0f}},
    {"in flight, stick at rest: ahead along the heading", true, {640.0f, 400.0f},
     {0.0f, 790.0f}, {0.0f, 0.0f}, {640.0f, 640.0f}},
    {"near the edge the point comes nearer, the direction kept", false, {1150.0f, 365.0f},
     {1.0f, 0.0f}, {1.0f, 0.0f}, {1256.0f, 365.0f}},
    {"near a corner the nearer edge decides", true, {200.0f, 150.0f}, {-600.0f, -800.0f},
     {0.0f, 0.0f}, {105.5f, 24.0f}},
};

TEST(PadAim, StickAimPointAsTheTableSays) {
    static World world;
    for (const AimCase& c : kAimCases) {
        SCOPED_TRACE(c.what);
        initWorld(world);
        startRun(world);
        world.round.inFlight = c.inFlight;
        if (c.inFlight) {
            world.round.pos = c.from;
            world.round.vel = c.heading;
        } else {
            world.body.pos = c.from;
            world.body.aim = c.heading;
        }
        // New for each case, so a resting stick has no earlier direction to fall back on and must
        // use the heading.
        AimMemory memory = {};
        const Vector2 p = stickAimPoint(world, stickWithDeadZone(c.stick), memory);
        EXPECT_NEAR(p.x, c.point.x, 1e-3f);
        EXPECT_NEAR(p.y, c.point.y, 1e-3f);
    }
}

TEST(PadAim, AHousedBodyWalkingWithTheStickAtRestKeepsItsAim) {
    static World world;
    initWorld(world);
    startRun(world);
    world.body.pos = {300.0f, 365.0f};
    AimMemory memory = {};
    // Called only for its effect on `memory`: it records straight up as the direction the resting
    // stick has to keep.
    stickAimPoint(world, {0.0f, -1.0f}, memory);
    for (int frame = 0; frame < 100; ++frame) {
        // What the step does: the body walks right, then its aim turns
        // towards the point from where it now stands.
        const Vector2 p = stickAimPoint(world, {0.0f, 0.0f}, memory);
        EXPECT_NEAR(p.x, world.body.pos.x, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(p.y, world.body.pos.y - kReach, 1e-3f) << "frame " << frame;
        world.body.pos.x += 1.5f;
        // Walking 1.5 px after the point was placed leaves the aim leaning back by 1.5 in 240. If
        // a resting stick took its direction from body.aim again, the next point would trail by
        // 1.5 px and the lean would grow each frame, so the check above fails from the second
        // frame on.
        const Vector2 to = {p.x - world.body.pos.x, p.y - world.body.pos.y};
        world.body.aim = {to.x / lengthOf(to), to.y / lengthOf(to)};
    }
}

// Frames of mouse and controller, and who places the crosshair after each.
struct CrosshairFrame {
    const char* what;
    Vector2 mouse;
    Vector2 rightStick;
    int pressed;  // a button pressed this frame, or GAMEPAD_BUTTON_UNKNOWN
    bool stick;   // the crosshair is the stick's
};

// All rows run through one FrameLoop, so each depends on those before it: the mouse counts as
// moved only when its position differs from the previous row's. A tilted stick wins over a mouse
// moving in the same frame, and with neither acting the last owner stays.
const std::vector<CrosshairFrame> kCrosshairFrames = {
    {"the mouse has it at first", kMouse, {0.0f, 0.0f}, GAMEPAD_BUTTON_UNKNOWN, false},
    {"a stick resting in its dead zone takes nothing", kMouse, {0.15f, 0.0f},
     GAMEPAD_BUTTON_UNKNOWN, false},
    {"the stick tilts", kMouse, {0.0f, 0.9f}, GAMEPAD_BUTTON_UNKNOWN, true},
    {"the stick rests again, it keeps it", kMouse, {0.0f, 0.0f}, GAMEPAD_BUTTON_UNKNOWN, true},
    {"the mouse moves", {500.0f, 200.0f}, {0.0f, 0.0f}, GAMEPAD_BUTTON_UNKNOWN, false},
    {"the mouse still", {500.0f, 200.0f}, {0.0f, 0.0f}, GAMEPAD_BUTTON_UNKNOWN, false},
    {"a controller button", {500.0f, 200.0f}, {0.0f, 0.0f}, GAMEPAD_BUTTON_RIGHT_TRIGGER_1, true},
    {"the mouse moves while the stick is held", {510.0f, 200.0f}, {-0.7f, 0.0f},
     GAMEPAD_BUTTON_UNKNOWN, true},
    {"the mouse moves after the stick is let go", {520.0f, 200.0f}, {0.0f, 0.0f},
     GAMEPAD_BUTTON_UNKNOWN, false},
};

TEST(PadAim, WhicheverActedLastPlacesTheCrosshair) {
    static World world;
    initWorld(world);
    startRun(world);
    world.body.pos = {300.0f, 365.0f};
    FrameLoop loop = {};
    for (const CrosshairFrame& f : kCrosshairFrames) {
        SCOPED_TRACE(f.what);
        PadKeys pad = restingPad();
        pad.axis[GAMEPAD_AXIS_RIGHT_X] = f.rightStick.x;
        pad.axis[GAMEPAD_AXIS_RIGHT_Y] = f.rightStick.y;
        // With no button the index is GAMEPAD_BUTTON_UNKNOWN, a valid slot, and the comparison
        // writes false there, so the row needs no branch.
        pad.pressed[f.pressed] = f.pressed != GAMEPAD_BUTTON_UNKNOWN;
        world.mode = GameMode::Paused;  // nothing moves
        const FrameResult r = runFrame(world, loop, keysWith(pad, f.mouse), kSixtyHz);
        // Exact comparison works because the mouse position is expected to pass through unchanged.
        // It cannot match the stick's point by chance: the table's mouse positions are all more
        // than 240 px from the body.
        const bool atMouse = r.input.mouse.x == f.mouse.x && r.input.mouse.y == f.mouse.y;
        EXPECT_EQ(loop.pad.placesCrosshair, f.stick);
        EXPECT_EQ(atMouse, !f.stick);
        if (f.stick) {
            // Holds only while the body stays at (300, 365), hence the pause set every frame, and
            // while the point is far enough from the edges not to be drawn in.
            EXPECT_NEAR(lengthOf({r.input.mouse.x - 300.0f, r.input.mouse.y - 365.0f}), kReach, 1e-3f);
        }
    }
    const FrameResult r = runFrame(world, loop, keysWith(PadKeys{}, {520.0f, 200.0f}), kSixtyHz);
    EXPECT_FALSE(loop.pad.placesCrosshair) << "an unplugged controller hands it back";
    EXPECT_EQ(r.input.mouse.x, 520.0f);
}

}  // namespace

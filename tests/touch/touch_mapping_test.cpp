// The touch mapping on its own, without a screen: which role a finger takes
// where and when it lands, the actions each role gives, the floating stick's
// walk, and whole gestures (a tap, a thumb drag, a held steer, a hold on
// focus, two thumbs at once, a third finger) run through the frame logic.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/frame.h"
#include "input/touch_input.h"

namespace {

// Feeds made-up fingers to the touch mapping at two levels. The role and stick tests call
// addTouchActions through addTouch, where the world stays still and TouchMemory alone carries
// state from one frame to the next. The thumb, gesture and device tests go through runFrame, so
// the same fingers also launch, walk and steer in a live world, with FrameLoop holding the memory.
// In both, a finger is known by its identifier, gets a role in the frame it lands and must be
// listed again in each later frame for as long as it stays down.
constexpr float kSixtyHz = 1.0f / 60.0f;  // two fixed steps
constexpr Vector2 kLeftThumb = {220.0f, 480.0f};    // in the stick's zone
constexpr Vector2 kArenaPoint = {900.0f, 300.0f};   // right of it
// The button points from here on are the centres of the buttons as laid out for the picture at its
// own size, for example 1212 + 60 / 2 = 1242. keysWith leaves the screen at its default, which
// gives that layout, so moving a button there means changing its point here.
constexpr Vector2 kPauseButton = {1242.0f, 58.0f};
constexpr Vector2 kFocusButton = {1198.0f, 686.0f};
constexpr Vector2 kResumeButton = {465.0f, 493.0f};
constexpr Vector2 kRestartButton = {640.0f, 493.0f};
constexpr Vector2 kShakeButton = {815.0f, 493.0f};
constexpr Vector2 kMouse = {640.0f, 360.0f};

float lengthOf(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

struct Touch {
    int id;
    Vector2 pos;
    // True in the finger's last frame, in which it is still listed. A finger that lands and lifts
    // between two frames appears once, already lifted.
    bool lifted;
};

// Fingers keep the order of the list, and that order matters: when several land in one frame, the
// earlier ones get first pick of the roles. Pass at most kTouchSlots of them, since the count is
// not checked here.
FrameKeys keysWith(const std::vector<Touch>& touches) {
    FrameKeys keys = {};
    keys.mouse = kMouse;
    for (const Touch& t : touches) {
        keys.touch.points[keys.touch.count++] = TouchPoint{t.id, t.pos, t.lifted};
    }
    return keys;
}

// One frame's fingers turned into actions, the pointer starting at the mouse.
struct Touched {
    Actions actions;
    TouchFrame frame;
};

// Maps one frame of fingers without stepping the game. Pass the same memory again for the next
// frame of the same fingers, or a new one to forget them.
Touched addTouch(const FrameKeys& keys, const World& world, GameMode mode, TouchMemory& memory) {
    Touched t = {};
    t.actions.aim = keys.mouse;
    t.frame = addTouchActions(t.actions, keys.touch, world, mode, memory, kSixtyHz);
    return t;
}

// Hands out one static World, reset on each call, so a reference kept from an earlier call sees
// the new state. Title skips startRun and stays as initWorld left it.
World& freshWorld(GameMode mode, bool inFlight = false) {
    static World world;
    initWorld(world);
    if (mode != GameMode::Title) startRun(world);
    // Has to follow startRun, which sets the mode to Playing itself.
    world.mode = mode;
    world.introTimer = 0.0f;
    // Puts the Round in flight to the right from mid-arena without a launch, so tests can start
    // with a flight under way.
    if (inFlight) {
        world.round.inFlight = true;
        world.round.pos = {640.0f, 380.0f};
        world.round.vel = {980.0f, 0.0f};
        world.round.life = 1.0f;
        world.round.weapon = NEEDLE;
    }
    return world;
}

// ---- Roles ------------------------------------------------------------------------

// The actions one frame's fingers gave.
struct Did {
    // The order matches the brace lists in kRoleCases; a flag inserted in the middle would
    // silently shift the meaning of the rows.
    bool start, launch, pause, restart, shake, focus;
};

struct RoleCase {
    const char* what;
    GameMode mode;
    bool inFlight;
    // They are mapped in a frame of their own first, so their landing actions, such as a launch,
    // are over when the tested finger arrives.
    std::vector<Touch> earlier;  // fingers already on the glass, landed a frame before
    Vector2 lands;
    TouchRole role;
    Did did;
};

// Launch and pause come from the landing itself, so an aiming finger already down adds no launch
// to the frame of a third finger. Focus is a hold and stays on in the rows where an earlier finger
// has it. The near miss at x 1207 is 5 px left of the pause button's edge at 1212, so buttons
// answer a little beyond what is drawn.
const RoleCase kRoleCases[] = {
    {"a tap on the title starts", GameMode::Title, false, {}, kArenaPoint, TouchRole::Start,
     {true, false, false, false, false, false}},
    {"a tap on the won panel starts", GameMode::Won, false, {}, kLeftThumb, TouchRole::Start,
     {true, false, false, false, false, false}},
    {"a tap on the lost panel starts, even on a play button", GameMode::Lost, false, {},
     kPauseButton, TouchRole::Start, {true, false, false, false, false, false}},
    {"a thumb on the left waits to be a tap or the stick", GameMode::Playing, false, {},
     kLeftThumb, TouchRole::Thumb, {false, false, false, false, false, false}},
    {"a finger in the arena aims and launches", GameMode::Playing, false, {}, kArenaPoint,
     TouchRole::Aim, {false, true, false, false, false, false}},
    {"a second left thumb aims when the stick is taken", GameMode::Playing, false,
     {{1, kLeftThumb, false}}, {300.0f, 200.0f}, TouchRole::Aim,
     {false, true, false, false, false, false}},
    {"a third finger changes nothing", GameMode::Playing, false,
     {{1, kLeftThumb, false}, {2, kArenaPoint, false}}, {700.0f, 500.0f}, TouchRole::Ignored,
     {false, false, false, false, false, false}},
    {"the pause button pauses", GameMode::Playing, false, {}, kPauseButton, TouchRole::Pause,
     {false, false, true, false, false, false}},
    {"the pause button answers a near miss", GameMode::Playing, false, {},
     {1207.0f, 30.0f}, TouchRole::Pause, {false, false, true, false, false, false}},
    {"the focus button holds focus", GameMode::Playing, false, {}, kFocusButton,
     TouchRole::Focus, {false, false, false, false, false, true}},
    {"in flight the first finger steers without a launch", GameMode::Playing, true, {},
     kLeftThumb, TouchRole::Aim, {false, false, false, false, false, false}},
    {"in flight a second finger holds focus", GameMode::Playing, true,
     {{1, kArenaPoint, false}}, kLeftThumb, TouchRole::Focus,
     {false, false, false, false, false, true}},
    {"in flight a third finger changes nothing", GameMode::Playing, true,
     {{1, kArenaPoint, false}, {2, kLeftThumb, false}}, {1000.0f, 500.0f}, TouchRole::Ignored,
     {false, false, false, false, false, true}},
    {"a second hold on focus is one hold", GameMode::Playing, true,
     {{1, kArenaPoint, false}, {2, kFocusButton, false}}, kFocusButton, TouchRole::Ignored,
     {false, false, false, false, false, true}},
    {"resume on the pause panel", GameMode::Paused, false, {}, kResumeButton,
     TouchRole::Resume, {false, false, true, false, false, false}},
    {"restart on the pause panel", GameMode::Paused, false, {}, kRestartButton,
     TouchRole::Restart, {false, false, false, true, false, false}},
    {"shake on the pause panel", GameMode::Paused, false, {}, kShakeButton, TouchRole::Shake,
     {false, false, false, false, true, false}},
    {"the paused arena ignores a finger", GameMode::Paused, false, {}, kArenaPoint,
     TouchRole::Ignored, {false, false, false, false, false, false}},
    {"the pause panel's buttons are not there in play", GameMode::Playing, false, {},
     kRestartButton, TouchRole::Aim, {false, true, false, false, false, false}},
};

TEST(TouchRoles, AFingerTakesTheRoleOfWhereAndWhenItLands) {
    for (const RoleCase& c : kRoleCases) {
        SCOPED_TRACE(c.what);
        const World& world = freshWorld(c.mode, c.inFlight);
        TouchMemory memory = {};
        addTouch(keysWith(c.earlier), world, c.mode, memory);

        std::vector<Touch> now = c.earlier;
        // Identifier 9 is used by none of the earlier fingers, so the mapping has to see a new
        // landing.
        now.push_back({9, c.lands, false});
        const Touched t = addTouch(keysWith(now), world, c.mode, memory);
        EXPECT_TRUE(t.frame.landed);
        // Ignored fingers are remembered too. If they were dropped, the next frame would take them
        // for new landings and might give them a role.
        ASSERT_EQ(memory.count, static_cast<int>(now.size()));
        EXPECT_EQ(memory.fingers[memory.count - 1].role, c.role);
        EXPECT_EQ(did(t.actions, Action::Start), c.did.start);
        EXPECT_EQ(did(t.actions, Action::Launch), c.did.launch);
        EXPECT_EQ(did(t.actions, Action::Pause), c.did.pause);
        EXPECT_EQ(did(t.actions, Action::Restart), c.did.restart);
        EXPECT_EQ(did(t.actions, Action::ToggleShake), c.did.shake);
        EXPECT_EQ(did(t.actions, Action::Focus), c.did.focus);
    }
}

// Sliding far from the landing point turns the waiting Thumb into the Stick, and from then on what
// lies under the finger no longer matters: crossing the arena gives no launch, and resting on the
// focus button gives no focus.
TEST(TouchRoles, ARoleLastsUntilTheFingerLifts) {
    const World& world = freshWorld(GameMode::Playing);
    TouchMemory memory = {};
    addTouch(keysWith({{4, kLeftThumb, false}}), world, GameMode::Playing, memory);
    // The thumb slides across into the arena and onto the focus button: still the stick.
    for (Vector2 p : {kArenaPoint, kFocusButton}) {
        const Touched t = addTouch(keysWith({{4, p, false}}), world, GameMode::Playing, memory);
        EXPECT_FALSE(t.frame.landed);
        EXPECT_FALSE(t.frame.aimed);
        EXPECT_FALSE(did(t.actions, Action::Launch));
        EXPECT_FALSE(did(t.actions, Action::Focus));
        ASSERT_NE(fingerWithRole(memory, TouchRole::Stick), nullptr);
    }
    addTouch(keysWith({{4, kFocusButton, true}}), world, GameMode::Playing, memory);
    EXPECT_EQ(memory.count, 0) << "a lifted finger is forgotten after its frame";
}

// A cancelled touch just goes missing from the list, with no lifted entry. Its role has to end in
// that same frame, or focus would stay held with no finger on the glass.
TEST(TouchRoles, AFingerTheBrowserTakesBackLeavesWithoutALift) {
    const World& world = freshWorld(GameMode::Playing, true);
    TouchMemory memory = {};
    const Touched both =
        addTouch(keysWith({{1, kArenaPoint, false}, {2, kFocusButton, false}}), world,
                 GameMode::Playing, memory);
    EXPECT_TRUE(did(both.actions, Action::Focus));
    const Touched one = addTouch(keysWith({{1, kArenaPoint, false}}), world, GameMode::Playing, memory);
    EXPECT_FALSE(did(one.actions, Action::Focus)) << "the cancelled focus finger holds nothing";
    EXPECT_EQ(fingerWithRole(memory, TouchRole::Focus), nullptr);
    EXPECT_EQ(memory.count, 1);
}

TEST(TouchRoles, MoreFingersThanSlotsAreIgnored) {
    const World& world = freshWorld(GameMode::Playing);
    TouchMemory memory = {};
    FrameKeys keys = {};
    // Fills the slots exactly, all landing in one frame right of the stick's zone. The first one
    // aims, and the others are remembered without a role that acts.
    keys.touch.count = kTouchSlots;
    for (int i = 0; i < kTouchSlots; ++i) {
        keys.touch.points[i] = TouchPoint{100 + i, {600.0f + 10.0f * i, 400.0f}, false};
    }
    addTouch(keys, world, GameMode::Playing, memory);
    EXPECT_EQ(memory.count, kTouchSlots);
    int aims = 0;
    for (int i = 0; i < memory.count; ++i) aims += memory.fingers[i].role == TouchRole::Aim;
    EXPECT_EQ(aims, 1) << "one finger aims; the rest change nothing";
}

// Identifiers can be reused at once, so one frame may list the same one twice: lifted at the old
// place, then down at the new. Matching on the identifier alone would merge the two and lose the
// second landing. The new finger can aim because the lifted one has given that role up.
TEST(TouchRoles, AFingerLandingAgainUnderAnIdentifierLiftedThisFrameIsANewFinger) {
    const World& world = freshWorld(GameMode::Playing, true);
    TouchMemory memory = {};
    addTouch(keysWith({{4, kArenaPoint, false}}), world, GameMode::Playing, memory);
    const Vector2 again = {1000.0f, 200.0f};
    const Touched t =
        addTouch(keysWith({{4, kArenaPoint, true}, {4, again, false}}), world, GameMode::Playing, memory);
    EXPECT_TRUE(t.frame.landed);
    ASSERT_EQ(memory.count, 1) << "the lifted finger is gone, the new one stays";
    EXPECT_EQ(memory.fingers[0].pos.x, again.x);
    EXPECT_EQ(memory.fingers[0].role, TouchRole::Aim);
}

// ---- A tap or the stick on the stick's side ------------------------------------------------

struct ThumbCase {
    const char* what;
    // Applied from the second frame on; the first frame is always at the landing point.
    Vector2 slides;  // px from where it landed, before it lifts
    int framesDown;  // frames on the glass before the frame it lifts in (0: within one frame)
    bool launches;
};

const ThumbCase kThumbCases[] = {
    {"a tap within one frame", {0.0f, 0.0f}, 0, true},
    {"a quick still tap", {0.0f, 0.0f}, 3, true},
    {"a tap that trembles inside the slop", {0.6f * kTapSlop, -0.6f * kTapSlop}, 3, true},
    {"the longest tap", {0.0f, 0.0f}, 14, true},  // 14 frames: 0.233 s
    {"a thumb that slid past the slop is the stick", {kTapSlop + 2.0f, 0.0f}, 3, false},
    {"a thumb held past the tap's time is the stick", {0.0f, 0.0f}, 18, false},  // 0.3 s
};

// On the stick's side the launch waits for the lift, because until then the touch may still turn
// into the stick. This differs from a finger in the arena, which launches as it lands.
TEST(TouchThumb, AShortStillTouchOnTheLeftLaunchesAndAHeldOrSlidOneIsTheStick) {
    const Vector2 landing = {380.0f, 250.0f};  // left of the stick's edge, clear of the body
    for (const ThumbCase& c : kThumbCases) {
        SCOPED_TRACE(c.what);
        World& world = freshWorld(GameMode::Playing);
        FrameLoop loop = {};
        const Vector2 body = world.body.pos;
        const Vector2 at = {landing.x + c.slides.x, landing.y + c.slides.y};
        for (int f = 0; f < c.framesDown; ++f) {
            runFrame(world, loop, keysWith({{6, f == 0 ? landing : at, false}}), kSixtyHz);
            EXPECT_FALSE(world.round.inFlight) << "a thumb still down never launches";
        }
        // Read before the lifting frame, which makes the memory forget the finger and its role.
        // With framesDown at 0 no frame has run yet, so there is no stick to find.
        const bool stick = fingerWithRole(loop.touch, TouchRole::Stick) != nullptr;
        runFrame(world, loop, keysWith({{6, c.framesDown == 0 ? landing : at, true}}), kSixtyHz);
        EXPECT_EQ(world.round.inFlight, c.launches);
        EXPECT_EQ(stick, !c.launches && c.framesDown > 0) << "the stick, and only then";
        if (c.launches) {
            // The aim is taken from the landing point, not from where the thumb lifts. The
            // trembling row tells them apart, since it lifts some way off the landing point.
            const float want = std::atan2(landing.y - body.y, landing.x - body.x);
            EXPECT_NEAR(std::atan2(world.body.aim.y, world.body.aim.x), want, 1e-3f)
                << "toward where the thumb landed";
        }
    }
}

TEST(TouchThumb, AThumbHeldStillIsTheStickAndWalksOnceItLeans) {
    World& world = freshWorld(GameMode::Playing);
    FrameLoop loop = {};
    const Vector2 start = world.body.pos;
    // 20 frames are 0.33 s, past the longest tap, so time alone makes this thumb the stick
    // although it has not moved.
    for (int f = 0; f < 20; ++f) runFrame(world, loop, keysWith({{6, kLeftThumb, false}}), kSixtyHz);
    ASSERT_NE(fingerWithRole(loop.touch, TouchRole::Stick), nullptr);
    EXPECT_EQ(world.body.pos.x, start.x) << "held still it walks nowhere";
    for (int f = 0; f < 20; ++f) {
        runFrame(world, loop, keysWith({{6, {kLeftThumb.x + kStickReach, kLeftThumb.y}, false}}),
                 kSixtyHz);
    }
    EXPECT_GT(world.body.pos.x, start.x + 20.0f);
    // Lifting a stick must not pass for a tap, even though this thumb lifts exactly where it
    // landed.
    runFrame(world, loop, keysWith({{6, kLeftThumb, true}}), kSixtyHz);
    EXPECT_FALSE(world.round.inFlight);
}

// ---- The floating stick ------------------------------------------------------------

struct StickCase {
    const char* what;
    Vector2 from;   // px from where the thumb landed
    // As a share of full speed, 0 to 1.
    float walks;    // length of the walk
};

// The walk is the lean divided by kStickReach, capped at 1. The dead zone cuts small leans to zero
// without shifting the rest: (10, -8) is 12.8 px and gives nothing, yet half a reach still gives
// 0.5. On the diagonal 0.35355339 is 0.5 / sqrt(2), so that lean is half a reach as well.
const StickCase kStickCases[] = {
    {"resting where it landed", {0.0f, 0.0f}, 0.0f},
    {"a tremble inside the dead zone", {10.0f, -8.0f}, 0.0f},
    {"half of the reach walks at half speed", {0.0f, -0.5f * kStickReach}, 0.5f},
    {"half of the reach on a diagonal", {-0.35355339f * kStickReach, 0.35355339f * kStickReach},
     0.5f},
    {"three quarters", {0.75f * kStickReach, 0.0f}, 0.75f},
    {"the whole reach is full speed", {-kStickReach, 0.0f}, 1.0f},
    {"past the reach is no faster", {0.0f, 3.0f * kStickReach}, 1.0f},
};

TEST(TouchStick, TheThumbWalksAsFarAsItLeansFromWhereItLanded) {
    const World& world = freshWorld(GameMode::Playing);
    for (const StickCase& c : kStickCases) {
        SCOPED_TRACE(c.what);
        TouchMemory memory = {};
        addTouch(keysWith({{3, kLeftThumb, false}}), world, GameMode::Playing, memory);
        EXPECT_EQ(lengthOf(touchMove(memory)), 0.0f) << "landing alone walks nowhere";
        const Vector2 at = {kLeftThumb.x + c.from.x, kLeftThumb.y + c.from.y};
        addTouch(keysWith({{3, at, false}}), world, GameMode::Playing, memory);
        const Vector2 walk = touchMove(memory);
        EXPECT_NEAR(lengthOf(walk), c.walks, 1e-4f);
        // Scaling both vectors to length 1 compares direction alone; at rest there is no
        // direction, and the division would be by zero.
        if (c.walks > 0.0f) {
            EXPECT_NEAR(walk.x / c.walks, c.from.x / lengthOf(c.from), 1e-4f);
            EXPECT_NEAR(walk.y / c.walks, c.from.y / lengthOf(c.from), 1e-4f);
        }
    }
}

// In reaches from the landing point: the thumb goes to 3 and drags the centre along to 2, one
// reach behind it. Back at 2 the thumb rests on the centre, so the walk is zero, and at 1 it leans
// a full reach the other way. With a centre fixed at 0, a thumb at 2 or 1 would still be walking
// right at full speed.
TEST(TouchStick, TheCentreTrailsAThumbPastFullReachSoTurningBackAnswersAtOnce) {
    const World& world = freshWorld(GameMode::Playing);
    TouchMemory memory = {};
    addTouch(keysWith({{3, kLeftThumb, false}}), world, GameMode::Playing, memory);
    addTouch(keysWith({{3, {kLeftThumb.x + 3.0f * kStickReach, kLeftThumb.y}, false}}), world,
             GameMode::Playing, memory);
    EXPECT_NEAR(touchMove(memory).x, 1.0f, 1e-5f);
    // Back by one reach from the far point: the thumb is at the centre, which trailed it.
    addTouch(keysWith({{3, {kLeftThumb.x + 2.0f * kStickReach, kLeftThumb.y}, false}}), world,
             GameMode::Playing, memory);
    EXPECT_EQ(lengthOf(touchMove(memory)), 0.0f);
    addTouch(keysWith({{3, {kLeftThumb.x + 1.0f * kStickReach, kLeftThumb.y}, false}}), world,
             GameMode::Playing, memory);
    EXPECT_NEAR(touchMove(memory).x, -1.0f, 1e-5f) << "a reach back is full speed back";
}

// ---- Gestures through the frame ------------------------------------------------------

TEST(TouchGestures, ATapStartsARunAndTheStartingFingerNeverLaunches) {
    World& world = freshWorld(GameMode::Title);
    FrameLoop loop = {};
    const FrameResult first = runFrame(world, loop, keysWith({{1, kArenaPoint, false}}), kSixtyHz);
    EXPECT_EQ(world.mode, GameMode::Playing);
    EXPECT_EQ(loop.device, InputDevice::Touch);
    EXPECT_EQ(first.device, InputDevice::Touch) << "the frame's hints name touch at once";
    world.introTimer = 0.0f;
    for (int i = 0; i < 5; ++i) {
        runFrame(world, loop, keysWith({{1, {kArenaPoint.x + 4.0f * i, kArenaPoint.y}, false}}),
                 kSixtyHz);
    }
    runFrame(world, loop, keysWith({{1, kArenaPoint, true}}), kSixtyHz);
    EXPECT_FALSE(world.round.inFlight) << "the finger that started the run is spent";
}

TEST(TouchGestures, ATapLaunchesTowardThePointEvenWithinOneFrame) {
    // (what, the tap's frames: lands and lifts in one, or lands then lifts)
    for (bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "landed and lifted between two frames" : "over two frames");
        World& world = freshWorld(GameMode::Playing);
        FrameLoop loop = {};
        const Vector2 body = world.body.pos;
        const Vector2 target = kArenaPoint;
        if (!sameFrame) runFrame(world, loop, keysWith({{5, target, false}}), kSixtyHz);
        // In the first round of the loop this is the only frame the finger appears in, so its
        // landing has to count although it is already lifted. In the second, the launch came with
        // the landing frame before, and the lift adds nothing.
        runFrame(world, loop, keysWith({{5, target, true}}), kSixtyHz);
        ASSERT_TRUE(world.round.inFlight);
        const Vector2 toTarget = {target.x - body.x, target.y - body.y};
        const float cosine = (world.round.vel.x * toTarget.x + world.round.vel.y * toTarget.y) /
                             (lengthOf(world.round.vel) * lengthOf(toTarget));
        // A cosine of 0.999 allows about 2.6 degrees between the heading and the line to the
        // target.
        EXPECT_GT(cosine, 0.999f);
    }
}

TEST(TouchGestures, AThumbDragWalksTheBodyAndLiftingStopsIt) {
    World& world = freshWorld(GameMode::Playing);
    FrameLoop loop = {};
    const Vector2 start = world.body.pos;
    runFrame(world, loop, keysWith({{2, kLeftThumb, false}}), kSixtyHz);
    FrameResult r = {};
    for (int i = 0; i < 20; ++i) {
        // The thumb leans a full reach upward, and up is negative y, hence the expected move of
        // -1.
        r = runFrame(world, loop, keysWith({{2, {kLeftThumb.x, kLeftThumb.y - kStickReach}, false}}),
                     kSixtyHz);
    }
    EXPECT_NEAR(r.input.move.y, -1.0f, 1e-5f);
    EXPECT_LT(world.body.pos.y, start.y - 20.0f) << "the body walked up";
    EXPECT_NEAR(world.body.pos.x, start.x, 0.5f);
    // The thumb is still leaning when it lifts, so the walk has to end with the lift and not with
    // a return to the centre.
    r = runFrame(world, loop, keysWith({{2, {kLeftThumb.x, kLeftThumb.y - kStickReach}, true}}),
                 kSixtyHz);
    EXPECT_EQ(lengthOf(r.input.move), 0.0f);
    EXPECT_FALSE(world.round.inFlight) << "walking never launches";
}

// The second finger lands in the frame in which the first leans far enough to be the stick. Both
// act in that one frame: the stick sets the move, while the other finger replaces the mouse as the
// pointer and launches.
TEST(TouchGestures, TwoThumbsWalkAndAimAtOnce) {
    World& world = freshWorld(GameMode::Playing);
    FrameLoop loop = {};
    runFrame(world, loop, keysWith({{1, kLeftThumb, false}}), kSixtyHz);
    const Vector2 walked = {kLeftThumb.x + kStickReach, kLeftThumb.y};
    const FrameResult r =
        runFrame(world, loop, keysWith({{1, walked, false}, {2, kArenaPoint, false}}), kSixtyHz);
    EXPECT_NEAR(r.input.move.x, 1.0f, 1e-5f);
    EXPECT_EQ(r.input.mouse.x, kArenaPoint.x);
    EXPECT_EQ(r.input.mouse.y, kArenaPoint.y);
    EXPECT_TRUE(world.round.inFlight);
}

// The angle the Round's heading turns through over a few frames, positive
// clockwise on screen (y down).
float turnOver(World& world, FrameLoop& loop, const std::vector<Touch>& touches, int frames) {
    const float before = std::atan2(world.round.vel.y, world.round.vel.x);
    for (int i = 0; i < frames; ++i) runFrame(world, loop, keysWith(touches), kSixtyHz);
    return std::atan2(world.round.vel.y, world.round.vel.x) - before;
}

TEST(TouchGestures, AHeldFingerSteersTheRoundAndALiftedOneLetsItFlyStraight) {
    // (what, fingers during the flight, which way the heading turns: +1 clockwise, 0 none)
    struct SteerCase {
        const char* what;
        std::vector<Touch> fingers;
        int turns;
    };
    const Vector2 below = {900.0f, 620.0f};
    const Vector2 above = {900.0f, 130.0f};
    const SteerCase cases[] = {
        {"a finger held below turns it down", {{1, below, false}}, +1},
        {"a finger held above turns it up", {{1, above, false}}, -1},
        {"no finger: straight on", {}, 0},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.what);
        World& world = freshWorld(GameMode::Playing, true);
        // Starting at x 300 leaves free space ahead: 6 frames at 980 px/s cover about 98 px.
        world.round.pos = {300.0f, 380.0f};
        FrameLoop loop = {};
        // With the mouse as the device in use, its resting point would steer the Round in the row
        // without a finger. Under touch an absent finger means no steering at all.
        loop.device = InputDevice::Touch;
        const float turn = turnOver(world, loop, c.fingers, 6);
        ASSERT_TRUE(world.round.inFlight);
        if (c.turns == 0) {
            EXPECT_NEAR(turn, 0.0f, 1e-4f);
        } else {
            // Multiplying by the expected sign makes both directions positive; 0.05 rad is about 3
            // degrees.
            EXPECT_GT(turn * c.turns, 0.05f);
        }
    }
}

TEST(TouchGestures, HoldingFocusSlowsTheWorldOnlyWhileHeld) {
    World& world = freshWorld(GameMode::Playing, true);
    // Long enough for the flight not to run out of life during the measurement, since focus has no
    // effect on a housed Round.
    world.round.life = 10.0f;
    FrameLoop loop = {};
    const float start = world.clock;
    runFrame(world, loop, keysWith({{7, kFocusButton, false}}), kSixtyHz);
    const float slowed = world.clock - start;
    // The frame that reports the lift already runs at full speed: the clock gains about 0.0063 s
    // in the focus frame and 0.0167 s in this one.
    const FrameResult lifted = runFrame(world, loop, keysWith({{7, kFocusButton, true}}), kSixtyHz);
    const float normal = world.clock - start - slowed;
    EXPECT_FALSE(lifted.input.focusHeld);
    EXPECT_NEAR(slowed, 0.38f * normal, 1e-4f);
}

// Each press here is a single frame that is already lifted, so a quick tap between two frames
// works on buttons too. The second pause is needed before restarting, because the panel's buttons
// do not exist while playing.
TEST(TouchGestures, PauseResumeAndRestartByTheButtons) {
    World& world = freshWorld(GameMode::Playing);
    world.score = 500;
    FrameLoop loop = {};
    runFrame(world, loop, keysWith({{1, kPauseButton, true}}), kSixtyHz);
    EXPECT_EQ(world.mode, GameMode::Paused);
    // Toggles the setting and leaves the game paused, so the resume button is still there for the
    // next tap.
    runFrame(world, loop, keysWith({{2, kShakeButton, true}}), kSixtyHz);
    EXPECT_TRUE(world.reduceShake);
    runFrame(world, loop, keysWith({{3, kResumeButton, true}}), kSixtyHz);
    EXPECT_EQ(world.mode, GameMode::Playing);
    EXPECT_EQ(world.score, 500);
    runFrame(world, loop, keysWith({{4, kPauseButton, true}}), kSixtyHz);
    runFrame(world, loop, keysWith({{5, kRestartButton, true}}), kSixtyHz);
    EXPECT_EQ(world.mode, GameMode::Playing);
    EXPECT_EQ(world.score, 0);
    EXPECT_FALSE(world.round.inFlight) << "the restarting finger does not launch";
}

// ---- The device in use ----------------------------------------------------------------

struct DeviceCase {
    const char* what;
    InputDevice before;
    // What happens in the tested frame, in the order the rows list it; several may happen
    // together.
    bool finger, mouseMoves, key, padButton;
    InputDevice after;
};

// Two rules beyond the plain switches: a frame without any input keeps the device, even though the
// mouse still has a position, and touch wins over a mouse that moves in the same frame.
const DeviceCase kDeviceCases[] = {
    {"nothing keeps the device", InputDevice::Touch, false, false, false, false,
     InputDevice::Touch},
    {"a finger makes it touch", InputDevice::KeyboardMouse, true, false, false, false,
     InputDevice::Touch},
    {"a moving mouse makes it the keyboard and mouse", InputDevice::Touch, false, true, false,
     false, InputDevice::KeyboardMouse},
    {"a key makes it the keyboard and mouse", InputDevice::Controller, false, false, true, false,
     InputDevice::KeyboardMouse},
    {"a button makes it the controller", InputDevice::Touch, false, false, false, true,
     InputDevice::Controller},
    {"a finger wins a frame shared with the mouse", InputDevice::KeyboardMouse, true, true, false,
     false, InputDevice::Touch},
};

// Runs in Paused, where a finger in the arena is ignored by the mapping, so the finger rows also
// show that a touch without a role still makes touch the device in use.
TEST(TouchDevice, TheDeviceUsedLastIsTheOneTheHintsName) {
    for (const DeviceCase& c : kDeviceCases) {
        SCOPED_TRACE(c.what);
        World& world = freshWorld(GameMode::Paused);
        FrameLoop loop = {};
        loop.device = c.before;
        runFrame(world, loop, keysWith({}), kSixtyHz);  // the mouse is known from here
        FrameKeys keys = keysWith(c.finger ? std::vector<Touch>{{1, kArenaPoint, false}}
                                           : std::vector<Touch>{});
        if (c.mouseMoves) keys.mouse.x += 5.0f;
        keys.keyboard.down[KEY_D] = c.key;
        if (c.padButton) {
            keys.pad.present = true;
            // Triggers report -1 at rest and 1 fully pressed, so the zero of an empty FrameKeys
            // would read as half pulled.
            keys.pad.axis[GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
            keys.pad.axis[GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
            keys.pad.pressed[GAMEPAD_BUTTON_RIGHT_FACE_RIGHT] = true;
        }
        const FrameResult frame = runFrame(world, loop, keys, kSixtyHz);
        EXPECT_EQ(loop.device, c.after);
        EXPECT_EQ(frame.device, c.after);
    }
}

TEST(TouchDevice, WithTouchInUseTheAimStaysWhereTheLastFingerLeftIt) {
    World& world = freshWorld(GameMode::Playing);
    FrameLoop loop = {};
    const Vector2 body = world.body.pos;
    // Down and left of the body, while the idle mouse lies elsewhere, so the two possible aims
    // point in clearly different directions.
    const Vector2 target = {body.x - 200.0f, body.y + 150.0f};
    // The finger lands while the Round flies (no launch), stays as the Round comes home,
    // and lifts; the mouse never moves.
    world.round.inFlight = true;
    world.round.pos = body;
    world.round.vel = {0.0f, -980.0f};
    world.round.life = 10.0f;
    runFrame(world, loop, keysWith({{1, target, false}}), kSixtyHz);
    // The flight is ended by hand between two frames. The finger landed during it and so never
    // launched; lifting it now must not launch either, and only the point it left behind remains.
    world.round.inFlight = false;
    FrameResult r = runFrame(world, loop, keysWith({{1, target, true}}), kSixtyHz);
    for (int i = 0; i < 3; ++i) r = runFrame(world, loop, keysWith({}), kSixtyHz);
    // Compares directions from where the body stands now, not the points themselves, because the
    // direction is what the body aims along.
    const Vector2 aim = {r.input.mouse.x - world.body.pos.x, r.input.mouse.y - world.body.pos.y};
    const Vector2 wanted = {target.x - world.body.pos.x, target.y - world.body.pos.y};
    EXPECT_NEAR(std::atan2(aim.y, aim.x), std::atan2(wanted.y, wanted.x), 1e-3f)
        << "the housed body keeps aiming where the finger was, not at the idle mouse";
}

}  // namespace

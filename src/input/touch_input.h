// The touch screen's share of a frame's input. Each finger takes one role
// when it lands, by where it landed and what the game was doing, and keeps
// it until it lifts: a floating stick for the thumb that lands on the left,
// the aim point (and a launch) for a finger in the arena, a held focus
// control, or one of the small buttons drawn while touch is in use. The roles
// become actions through a table, and a walk and an aim point as the other
// devices give, so the mode changes and the fixed step never know a finger
// acted. runFrame calls these once per frame; what lasts between frames
// lives in TouchMemory.
#pragma once

#include "input/actions.h"
#include "input/aim_memory.h"

constexpr int kTouchSlots = 10;  // fingers read at once

struct TouchPoint {
    int id;
    Vector2 pos;  // game pixels
    bool lifted;  // lifted since the last frame; pos is where it left
};

// The whole screen the fingers land on, round the picture: the screen's
// rectangle in game pixels (the picture is 0,0 to 1280,720; a bar beside or
// under it lies outside that) and how many of the screen's own units (CSS
// pixels in a page) a game pixel spans. Zero: the picture is the screen, at
// its own size.
struct TouchScreen {
    Rectangle area;  // game pixels
    float unitsPerPixel;
};

// The fingers as sampled this frame, in the order they landed.
struct TouchKeys {
    int count;
    TouchPoint points[kTouchSlots];
    TouchScreen screen;
};

enum class TouchRole : unsigned char {
    Ignored,  // a finger beyond the ones that play, or one landing on a paused arena
    Start,    // a tap on the title or an end panel: starts a run
    Thumb,    // landed on the stick's side, Round housed: a tap if it lifts soon, else the stick
    Stick,    // walks the body from where it landed
    Aim,      // the aim point; landing with the Round housed launches it
    Focus,    // held: focus time
    Pause,    // the buttons
    Resume,
    Restart,
    Shake,
};

struct TouchBinding {
    TouchRole role;
    Action action;
};

// A finger with one of these roles presses its action as it lands, or holds
// it while it stays. Aim and Thumb launch too, toward a point of their own:
// see addTouchActions.
constexpr TouchBinding kTouchBindings[] = {
    {TouchRole::Start, Action::Start},     {TouchRole::Pause, Action::Pause},
    {TouchRole::Resume, Action::Pause},    {TouchRole::Restart, Action::Restart},
    {TouchRole::Shake, Action::ToggleShake}, {TouchRole::Focus, Action::Focus},
};

struct Finger {
    int id;
    TouchRole role;
    Vector2 anchor;  // where it landed; the stick's centre, game pixels
    Vector2 pos;
    float held;      // seconds on the glass, frame time
};

// A button drawn, and answering, only while touch is in use.
struct TouchButton {
    TouchRole role;
    GameMode mode;   // shown in this mode only
    Rectangle area;  // game pixels
    const char* label;
};

constexpr int kTouchButtonCount = 5;  // II, FOCUS, and the pause panel's three

// Where the buttons stand on a screen.
struct TouchLayout {
    TouchButton buttons[kTouchButtonCount];
};

struct TouchMemory {
    int count;
    Finger fingers[kTouchSlots];  // on the glass, in landing order
    // A tap's launch waits for a step during hitstop, when the finger is
    // long gone: it still flies toward where the finger was.
    bool launchAimKept;
    Vector2 launchAim;  // game pixels
    // The buttons as laid out for the screen of the frame last read.
    TouchLayout layout;
};

// Every button is at least this big each way on the screen (CSS px in a
// page: a fingertip), and keeps this far from the screen's edge and from
// another button.
constexpr float kTouchTargetMin = 48.0f;  // screen units
constexpr float kTouchTargetGap = 6.0f;   // screen units

// The buttons laid out for a screen. On the picture at its own size they
// stand where the HUD leaves room: II beside the score, FOCUS beside the
// prompt under the arena, the pause panel's three in its key line's row.
// Where the screen has a bar beside the picture wide enough for a fingertip
// (a wide phone held sideways) II and FOCUS stand in the right-hand bar; with
// bars above and below (upright) II stands above the picture, FOCUS and the
// pause panel's three below it; with no room outside, they grow inside the
// picture to a fingertip's size.
TouchLayout layoutTouchButtons(TouchScreen screen);


constexpr float kStickReach = 90.0f;  // px of thumb travel to full speed
constexpr float kStickZoneRight = 512.0f;  // px: a thumb held or slid left of this is the stick
// A tap on the stick's side: lifted within this time, having moved no
// further than this from where it landed (game px; on a 844 x 390 phone
// 16 px are 8.7 CSS px, the common touch slop, and well inside the stick's
// dead zone, so no tap ever walked).
constexpr float kTapTime = 0.25f;  // s
constexpr float kTapSlop = 16.0f;  // px

// What the fingers did this frame.
struct TouchFrame {
    bool landed;  // a finger landed: touch is the device in use
    bool aimed;   // an aim finger was on the glass, or left it, this frame
};

// The fingers' actions added to `actions`: the table's, then a launch from
// an aim finger landing with the Round housed in play, or from a tap lifting
// on the stick's side, which then aims at the tap; the aim finger is the
// pointer (actions.aim). `mode` is the mode the frame began in; frameTime,
// the frame's own time, ages the fingers.
TouchFrame addTouchActions(Actions& actions, const TouchKeys& touch, const World& world,
                           GameMode mode, TouchMemory& memory, float frameTime);

// Where the aim point lies while touch is the device in use: the aim finger
// (actions.aim after addTouchActions) while one is down; the point a tap
// launched toward while that launch still waits for a step; with neither,
// as the controller's resting stick leaves it: the Round flies straight on,
// the housed body keeps its aim.
Vector2 touchAimPoint(const World& world, Vector2 pointer, TouchFrame touch,
                      const TouchMemory& memory, AimMemory& aim);

// The stick finger's walk, length at most 1; zero without one.
Vector2 touchMove(const TouchMemory& memory);

// The finger on the glass that holds this role, or nullptr: a role is held
// by one finger at most.
const Finger* fingerWithRole(const TouchMemory& memory, TouchRole role);

// The button of the layout under a point in this mode, or nullptr.
const TouchButton* touchButtonAt(const TouchLayout& layout, Vector2 p, GameMode mode);

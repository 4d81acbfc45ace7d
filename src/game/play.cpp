// The interactive game's lifetime. The frame reads as the list of what the
// game does: sample the devices, run the frame logic, draw.
#include "game/play.h"

#include <cstdio>

#include "audio/cues.h"
#include "game/drawing_size.h"
#include "game/window_icon.h"
#include "render/render.h"

namespace {

constexpr const char* kWindowTitle = "VARNEK//ZOLT - Orvantis";
constexpr int kTargetFps = 144;
constexpr Color kClearColor = {0, 0, 0, 255};
constexpr int kGamepadSlots = 4;  // the layer numbers controllers 0 to 3

// F11 and Alt+ENTER (either ENTER) belong to the window, not to the game:
// they switch between the window and borderless fullscreen and are never
// game input. Alt counts as it was when ENTER went down, however the chord
// fell across frames (a slow frame, or a script's key presses, split it).
bool windowTakes(int key) {
    return (key == KEY_ENTER || key == KEY_KP_ENTER) && IsKeyPressed(key) && IsKeyPressedWithAlt(key);
}

void applyWindowKeys() {
    if (IsKeyPressed(KEY_F11) || windowTakes(KEY_ENTER) || windowTakes(KEY_KP_ENTER)) {
        ToggleBorderlessWindowed();
    }
}

// The player is at the game while its window has the focus and is shown.
bool playerPresent() { return IsWindowFocused() && !IsWindowMinimized() && !IsWindowHidden(); }

// The keys and buttons the game's tables name, and nothing else.
KeyboardKeys sampleKeyboard() {
    KeyboardKeys keys = {};
    for (const KeyBinding& b : kKeyBindings) {
        keys.pressed[b.key] = IsKeyPressed(b.key) && !windowTakes(b.key);
        keys.down[b.key] = IsKeyDown(b.key);
    }
    for (const MouseBinding& b : kMouseBindings) {
        keys.buttonPressed[b.button] = IsMouseButtonPressed(b.button);
        keys.buttonDown[b.button] = IsMouseButtonDown(b.button);
    }
    return keys;
}

// The controller plugged in first plays; when it goes away, the next one
// still plugged in takes over. -1 while there is none.
int playingPad(int current) {
    if (current >= 0 && IsGamepadAvailable(current)) {
        return current;
    }
    for (int pad = 0; pad < kGamepadSlots; ++pad) {
        if (IsGamepadAvailable(pad)) {
            return pad;
        }
    }
    return -1;
}

PadKeys samplePad(int pad) {
    PadKeys keys = {};
    if (pad < 0) {
        return keys;
    }
    keys.present = true;
    for (int button = 0; button < kPadButtonCount; ++button) {
        keys.pressed[button] = IsGamepadButtonPressed(pad, button);
        keys.down[button] = IsGamepadButtonDown(pad, button);
    }
    for (int axis = 0; axis < kPadAxisCount; ++axis) {
        keys.axis[axis] = GetGamepadAxisMovement(pad, axis);
    }
    return keys;
}

// The fingers, as many as the mapping reads.
TouchKeys sampleTouch() {
    TouchKeys touch = {};
    const int count = GetTouchPointCount();
    for (int i = 0; i < count && touch.count < kTouchSlots; ++i) {
        touch.points[touch.count++] = TouchPoint{GetTouchPointId(i), GetTouchPosition(i),
                                                 IsTouchPointLifted(i)};
    }
    touch.screen = TouchScreen{GetTouchScreenArea(), GetTouchScreenScale()};
    return touch;
}

}  // namespace

bool openPlay(PlaySession& session) {
    session = PlaySession{};
    SetConfigFlags(FLAG_MSAA_4X_HINT | FLAG_VSYNC_HINT);
    InitWindow(kDrawingWidth, kDrawingHeight, kWindowTitle);
    if (!IsWindowReady()) {
        std::fputs(GetWindowFailure() == WINDOW_FAILURE_NO_OPENGL
                       ? "varnek-zolt: the display offers no OpenGL 3.3 core context; "
                         "the game needs a graphics driver with OpenGL 3.3\n"
                       : "varnek-zolt: no display to open the game window on; "
                         "run it from a graphical desktop session\n",
                   stderr);
        return false;
    }
    session.windowOpen = true;
    SetWindowIcon(windowIcon());
    loadBackdrop();
    SetExitKey(0);
    InitAudioDevice();
    SetTargetFPS(kTargetFps);

    // The World is large and lives for the whole process: made once here.
    session.world = new World;
    initWorld(*session.world);
    session.world->audioReady = IsAudioDeviceReady();
    // On a phone or a tablet the title names touch words before the first touch.
    if (IsTouchScreenPrimary()) session.loop.device = InputDevice::Touch;
    session.last.device = session.loop.device;
    loadCues(*session.world);
    openShownPicture(session.shown);

    HideCursor();
    session.playerPresent = playerPresent();
    session.pad = -1;
    return true;
}

bool playFrame(PlaySession& session) {
    if (WindowShouldClose()) {
        return false;
    }
    World& world = *session.world;
    applyWindowKeys();
    FrameKeys keys = {};
    keys.keyboard = sampleKeyboard();
    keys.mouse = GetMousePosition();
    // Only the moment the player leaves pauses: a window that never had the
    // focus (a hidden test window) plays on.
    // Unplugging the controller in play takes the player away too.
    const bool present = playerPresent();
    const bool padLeft = session.pad >= 0 && !IsGamepadAvailable(session.pad);
    keys.suspend = (session.playerPresent && !present) || padLeft;
    session.playerPresent = present;
    session.pad = playingPad(session.pad);
    keys.pad = samplePad(session.pad);
    keys.touch = sampleTouch();
    session.last = runFrame(world, session.loop, keys, GetFrameTime());

    // A still picture (a pause, an end panel) stays on the window as it is.
    const PictureInputs picture =
        pictureInputs(session.last, session.loop.touch,
                      usesPhoneLayout(session.last.device, GetTouchScreenScale()), session.offers);
    if (samePicture(session.shown, world, picture) && IsLastFrameOnScreen()) {
        KeepLastFrame();
        return true;
    }
    // Nothing is drawn while nothing can be seen; EndDrawing then sleeps.
    repaintBackdropIfCleared();
    BeginDrawing();
    if (!IsWindowMinimized() && !IsWindowHidden()) {
        ClearBackground(kClearColor);
        drawPicture(world, picture);
        rememberPicture(session.shown, world, picture);
    }
    EndDrawing();
    return true;
}

void closePlay(PlaySession& session) {
    if (!session.windowOpen) {
        return;
    }
    ShowCursor();
    unloadCues(*session.world);
    closeShownPicture(session.shown);
    CloseAudioDevice();
    unloadBackdrop();
    CloseWindow();
    delete session.world;
    session.world = nullptr;
    session.windowOpen = false;
}

int runPlay() {
    PlaySession session;
    if (!openPlay(session)) {
        return 1;
    }
    while (playFrame(session)) {
    }
    closePlay(session);
    return 0;
}

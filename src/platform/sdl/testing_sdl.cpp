// Test hooks: synthetic SDL events and read-back of the presented frame.
#include <SDL.h>

#include "platform/core/batch.h"
#include "platform/sdl/gamepad_sdl.h"
#include "platform/sdl/keys_sdl.h"
#include "platform/platform_testing.h"
#include "platform/sdl/window_sdl.h"

namespace {

// The hooks find the window through the GL context current on the calling thread, so they share no
// state with the backend. Without one the id is 0, which SDL gives to no window.
Uint32 windowId() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

// Target of the last synthetic move, from which the next one's relative motion is measured. Real
// motion does not update it.
Vector2 lastMotion = {0.0f, 0.0f};

}  // namespace

// Looks the key up in the same table that pollInput reads the other way, so the code survives the
// round trip: 65 goes out as SDL_SCANCODE_A and comes back as 65. A key without a scancode pushes
// nothing. The event only waits in the queue; input changes when EndDrawing or KeepLastFrame next
// drains it.
void testingPushKey(int key, bool down) {
    int scancode = scancodeFromKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return;
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // pollInput drops key-downs marked as repeats, so a press has to go out as a first one.
    e.key.repeat = 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    SDL_PushEvent(&e);
}

// Takes window units, not game coordinates, and cuts them to whole units: 10.7 arrives as 10.
void testingPushMouseMove(float x, float y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
    e.motion.xrel = static_cast<Sint32>(x - lastMotion.x);
    e.motion.yrel = static_cast<Sint32>(y - lastMotion.y);
    lastMotion = Vector2{x, y};
    SDL_PushEvent(&e);
}

void testingPushMouseButton(int button, bool down) {
    int sdlButton = sdlButtonFromButton(button);
    if (sdlButton == 0) return;
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId();
    e.button.button = static_cast<Uint8>(sdlButton);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // pollInput also moves the pointer to a button event's position, so a click left at zero would
    // throw it into the corner. This is the position as of the last drain: let a frame end between
    // pushing a move and pushing a click there.
    Vector2 at = testingMouseInWindow();
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&e);
}

void testingPushQuit() {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

namespace {

// Changes only what noteWindowEvent records; the real window is not minimised, hidden or closed by
// it.
void pushWindowEvent(Uint8 event) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId();
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

void testingPushWindowClose() { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); }

void testingPushWindowEvent(TestingWindowEvent event) {
    // Indexed by the enum's value, unchecked, so this order must match TestingWindowEvent: 0 is
    // focus gained, 6 is exposed.
    constexpr Uint8 kSdlEvents[] = {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
                                    SDL_WINDOWEVENT_MINIMIZED,    SDL_WINDOWEVENT_RESTORED,
                                    SDL_WINDOWEVENT_HIDDEN,       SDL_WINDOWEVENT_SHOWN,
                                    SDL_WINDOWEVENT_EXPOSED};
    pushWindowEvent(kSdlEvents[event]);
}

int testingMsaaSamples() { return batchSceneSamples(); }

void testingUseMultisampling(bool on) { batchChooseMultisampling(on); }

bool testingSmoothEdges() { return batchSmoothEdges(); }

long testingVerticesDrawn() { return batchVerticesTaken(); }
void testingCountPixels(bool on) { batchCountPixels(on); }
double testingPixelsFilled() { return batchPixelsFilled(); }
long testingDrawCalls() { return batchDrawCalls(); }

void testingKeepPresentedFrames(bool keep) { batchKeepPresentedFrames(keep); }

void testingFinishFrames() { batchFinish(); }

// The caller owns the returned pixels. On failure the image comes back empty, with null data and
// zero size.
Image testingLoadPresentedFrame() {
    Image image = {};
    PixelSize size = batchPresentedSize();
    if (!batchReady() || size.width <= 0 || size.height <= 0) return image;
    // Four bytes per RGBA pixel: 1280 x 720 needs 3686400.
    unsigned int bytes =
        static_cast<unsigned int>(size.width) * static_cast<unsigned int>(size.height) * 4u;
    void* data = MemAlloc(bytes);
    if (data == nullptr) return image;
    if (!batchReadPresentedFrame(static_cast<unsigned char*>(data), size.width, size.height)) {
        MemFree(data);
        return image;
    }
    image = Image{data, size.width, size.height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    // OpenGL counts rows from the bottom, an Image from the top.
    ImageFlipVertical(&image);
    return image;
}

// In screen units; SDL holds the size to the minimum set when the window opened.
void testingResizeWindow(int width, int height) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window != nullptr) SDL_SetWindowSize(window, width, height);
}

TestingWindowSizes testingWindowSizes() {
    TestingWindowSizes sizes = {};
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr) return sizes;
    SDL_GetWindowSize(window, &sizes.window.width, &sizes.window.height);
    SDL_GL_GetDrawableSize(window, &sizes.drawable.width, &sizes.drawable.height);
    return sizes;
}

PixelSize testingSceneBufferSize() { return batchSceneBufferSize(); }

void testingLimitScene(int maxWidth, int maxHeight) { batchLimitScene(maxWidth, maxHeight); }

int testingTakeGlErrors() { return batchTakeGlErrors(); }

void testingLoseGraphics() { batchLoseContext(); }

bool testingRestoreGraphics() { return batchRestoreContext(); }

namespace {

constexpr float kAxisRange = 32767.0f;

// Here a pad is SDL's instance id, as testingPlugPad returns it. SDL finds only joysticks that are
// open.
SDL_Joystick* virtualPad(int pad) {
    return SDL_JoystickFromInstanceID(static_cast<SDL_JoystickID>(pad));
}

// SDL maps a virtual controller's trigger from the whole axis range, so
// released is the axis at its lowest, as the layer's -1.
Sint16 sdlAxisValue(float value) {
    const float v = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
    // Scaling alone would stop at -32767, so -1 is sent to the true lowest value; 0.5 becomes
    // 16383.
    return static_cast<Sint16>(v <= -1.0f ? -32768.0f : v * kAxisRange);
}

}  // namespace

// Returns the instance id, because device indices shift as controllers come and go. The joystick
// stays open, since virtualPad could not find it otherwise; testingUnplugPad closes it.
int testingPlugPad() {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "Virtual test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) return -1;
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    if (joystick == nullptr) {
        SDL_JoystickDetachVirtual(device);
        return -1;
    }
    // An untouched axis rests at 0, which for a trigger would read as half pressed.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    return static_cast<int>(SDL_JoystickInstanceID(joystick));
}

void testingUnplugPad(int pad) {
    SDL_Joystick* joystick = virtualPad(pad);
    if (joystick == nullptr) return;
    // Detaching takes a device index, so the current one is looked up by instance id.
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == static_cast<SDL_JoystickID>(pad)) {
            SDL_JoystickDetachVirtual(device);
            break;
        }
    }
    SDL_JoystickClose(joystick);
}

void testingSetPadButton(int pad, int button, bool down) {
    SDL_Joystick* joystick = virtualPad(pad);
    const int sdlButton = sdlButtonFromGamepad(button);
    if (joystick == nullptr || sdlButton < 0) return;
    SDL_JoystickSetVirtualButton(joystick, sdlButton, down ? SDL_PRESSED : SDL_RELEASED);
}

// The axis is SDL's own number, passed on untranslated, unlike the button above.
void testingSetPadAxis(int pad, int axis, float value) {
    SDL_Joystick* joystick = virtualPad(pad);
    if (joystick == nullptr || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    SDL_JoystickSetVirtualAxis(joystick, axis, sdlAxisValue(value));
}

Vector2 testingMouseInWindow() { return sdlPointerInWindow(); }

long testingPresentedFrames() { return sdlPresentedFrames(); }

long testingOffScreenSleeps() { return sdlOffScreenSleeps(); }

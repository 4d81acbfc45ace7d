// The desktop's backend (backend.h) on SDL2: the window, its GL context, the
// frame loop's timing and the events that feed the shared input state.
//
// A frame ends in EndDrawing, in this order: present the scene on the window
// and swap, wait out the rest of the target frame time, measure the whole
// frame (that is GetFrameTime for the next one), then read the input that
// arrived: key and button "pressed" latches are cleared and the SDL event
// queue is drained, so a key pressed and released within one frame still
// reads as pressed for the next frame.
//
// With no display at all (on Linux no DISPLAY, no WAYLAND_DISPLAY, no
// SDL_VIDEODRIVER chosen) a hidden window is opened on SDL's "offscreen"
// driver, which gives a GL context without any screen; a visible one fails
// with one warning. Windows always has its desktop.
//
// The window's size is the player's business: the game keeps drawing at the
// size InitWindow was asked for, BeginDrawing sizes the scene's buffer for the
// window's drawable and EndDrawing presents it there. The pointer arrives in
// window units and GetMousePosition maps it through the same placement. The
// sizes it maps with are read once per frame, after the events are drained;
// in fullscreen on X11 from the X server itself, since SDL assumes the
// display's size whether or not a window manager granted it.
//
// A frame that would draw the picture already on the window presents
// nothing and does not swap (KeepLastFrame): the window keeps what it shows
// until the window system touches it (an expose, a resize, a restore), and
// any such event makes the next frame draw again.
//
// Focus, minimised and hidden follow the window events in the order they
// came. A window that was shown and is now minimised or hidden presents
// nothing and sleeps through its frames; one opened hidden (tests, capture)
// draws and is read back as usual.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/backend.h"
#include "platform/core/batch.h"
#include "platform/core/input_state.h"
#include "platform/core/window.h"
#include "platform/sdl/display_sdl.h"
#include "platform/sdl/gamepad_sdl.h"
#include "platform/sdl/keys_sdl.h"
#include "platform/sdl/leak_check_gl.h"
#include "platform/sdl/window_sdl.h"
#include "platform/sdl/x11_sdl.h"
#include "platform/platform.h"

namespace {

// The end of a frame wait is spun, not slept: more than a sleep overshoots.
constexpr double kSpinSeconds = 0.0005;
constexpr const char* kHeadlessDriver = "offscreen";
constexpr PixelSize kMinWindowSize = {320, 180};  // screen units
// A frame while the window is minimised or hidden: no picture, a sleep this
// long, then the events. Short enough that coming back feels immediate.
constexpr Uint32 kOffScreenSleepMs = 50;
// How long after opening a window manager may take to frame the window.
constexpr double kFrameWaitSeconds = 2.0;
// Room kept round the client area for the title bar and borders when the
// window opens; their real size is known only once the window manager has
// framed the window. Screen units.
constexpr WindowFrame kFrameAllowance = {40, 8, 8, 8};

struct SdlWindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    PixelSize windowSize = {0, 0};    // screen units
    PixelSize drawableSize = {0, 0};  // pixels
    PixelSize windowedSize = {0, 0};  // to return to from borderless windowed

    // As the window events have told it, in order.
    bool focused = false;
    bool minimized = false;
    bool hidden = false;
    bool everShown = false;  // hidden test windows draw and are read back as usual
    bool fitPending = false;  // the window manager's frame is not known yet
    long presentedFrames = 0;
    long offScreenSleeps = 0;
    bool lastFrameOnScreen = false;  // nothing has touched the window since the last swap

    int targetFps = 0;  // 0: no frame limit
    Uint64 startTicks = 0;
    Uint64 frameStartTicks = 0;

    Vector2 mouse = {0.0f, 0.0f};  // window units, as the events report it
};

SdlWindowState state;

bool hasText(const char* s) { return s != nullptr && s[0] != '\0'; }

void quitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool initVideoWith(const char* driver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return ok;
}

bool isHeadlessDriver(const char* name) {
    return name != nullptr && (std::strcmp(name, kHeadlessDriver) == 0 || std::strcmp(name, "dummy") == 0);
}

// SDL falls back to its offscreen driver by itself when no display answers;
// a visible window must not silently end up there, only a hidden one may.
bool initVideo(bool hidden) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A hidden window has no player to ask whether to close: SIGINT and
    // SIGTERM end the process as usual instead of queueing a quit request
    // that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, hidden ? "1" : "0");
    // Windows: screen units and pixels apart, as on macOS and Wayland, so a
    // scaled display gets a drawable of its full resolution.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    bool driverChosen = hasText(SDL_getenv("SDL_VIDEODRIVER"));
    const char* noDisplay = missingDisplayReason();
    if (!driverChosen && noDisplay != nullptr) {
        if (hidden) return initVideoWith(kHeadlessDriver);
        SDL_SetError("%s", noDisplay);
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        if (driverChosen || hidden || !isHeadlessDriver(SDL_GetCurrentVideoDriver())) return true;
        quitVideo();
        SDL_SetError("the display does not answer");
        return false;
    }
    return !driverChosen && hidden && initVideoWith(kHeadlessDriver);
}

double secondsBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps while more than the spin margin is left, then spins, so the frame
// ends within microseconds of its target. The sleep is to the microsecond,
// not SDL_Delay's whole milliseconds, which would leave up to two of them to
// spin on a still screen that draws nothing.
void waitForFrameEnd() {
    Uint64 now = SDL_GetPerformanceCounter();
    if (state.targetFps > 0) {
        Uint64 frameTicks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(state.targetFps);
        Uint64 deadline = state.frameStartTicks + frameTicks;
        while (now < deadline) {
            double left = secondsBetween(now, deadline);
            if (left > kSpinSeconds) {
                std::this_thread::sleep_for(std::chrono::duration<double>(left - kSpinSeconds));
            }
            now = SDL_GetPerformanceCounter();
        }
    }
    windowFrameTimed(static_cast<float>(secondsBetween(state.frameStartTicks, now)));
    state.frameStartTicks = now;
}

bool isBorderless() {
    return (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// SDL gives a fullscreen window the display's size at once, whether or not a
// window manager then makes it so; with none, the window keeps its old size.
// The picture always goes by the size the X server has (on X11 screen units
// are pixels).
bool realSizeOfFullscreen(PixelSize* size) {
    return isBorderless() && x11WindowSize(state.window, &size->width, &size->height);
}

PixelSize drawableNow() {
    PixelSize size = {0, 0};
    if (!realSizeOfFullscreen(&size)) SDL_GL_GetDrawableSize(state.window, &size.width, &size.height);
    return size;
}

void refreshSizes() {
    if (!realSizeOfFullscreen(&state.windowSize)) {
        SDL_GetWindowSize(state.window, &state.windowSize.width, &state.windowSize.height);
    }
    state.drawableSize = drawableNow();
}

// A window that will be seen opens within the usable area of the first
// display, which is where SDL centres a window. The offscreen driver's display
// is a made-up 1024 x 768 that nothing is shown on: there, as for hidden
// windows, the asked size stands.
PresentRect placeOnScreen(int width, int height, bool hidden) {
    PresentRect asked = {static_cast<int>(SDL_WINDOWPOS_CENTERED),
                         static_cast<int>(SDL_WINDOWPOS_CENTERED), width, height};
    if (hidden || isHeadlessDriver(SDL_GetCurrentVideoDriver())) return asked;
    SDL_Rect usable = {};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked;
    return placeWindow(width, height, PresentRect{usable.x, usable.y, usable.w, usable.h},
                       kFrameAllowance, kMinWindowSize);
}

// Once the window manager has framed the window (a few frames after it
// opened; with none, never) the frame's real size is known: the first guess
// at it is replaced, so that the whole window, frame and all, fits a small
// screen's usable area. Tried at the end of each frame until then.
void fitToRealFrame() {
    WindowFrame frame = {};
    SDL_Rect usable = {};
    if (SDL_GetWindowBordersSize(state.window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(state.window), &usable) != 0) {
        return;
    }
    if (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0) {
        if (GetTime() > kFrameWaitSeconds) state.fitPending = false;
        return;
    }
    state.fitPending = false;
    const int width = GetScreenWidth(), height = GetScreenHeight();
    PresentRect place = placeWindow(width, height, PresentRect{usable.x, usable.y, usable.w, usable.h},
                                    frame, kMinWindowSize);
    PixelSize now = {0, 0};
    SDL_GetWindowSize(state.window, &now.width, &now.height);
    if (now.width != place.width || now.height != place.height) {
        SDL_SetWindowSize(state.window, place.width, place.height);
    }
    SDL_SetWindowPosition(state.window, place.x, place.y);
    if (place.width != width || place.height != height) {
        TraceLog(LOG_INFO, "WINDOW: %d x %d within its frame (%d, %d, %d, %d) on the display",
                 place.width, place.height, frame.top, frame.left, frame.bottom, frame.right);
    }
}

void setKey(int scancode, bool down) {
    int key = keyFromScancode(scancode);
    inputKey(key, down);
    if (down) windowKeyWentDown(key);
}

void setButton(int sdlButton, bool down) {
    inputButton(buttonFromSdl(sdlButton), down);
}

void noteWindowEvent(Uint8 event) {
    // Whatever the window system did to the window besides the focus, the
    // pointer crossing it or a move, its picture may need drawing again.
    if (event != SDL_WINDOWEVENT_FOCUS_GAINED && event != SDL_WINDOWEVENT_FOCUS_LOST &&
        event != SDL_WINDOWEVENT_ENTER && event != SDL_WINDOWEVENT_LEAVE &&
        event != SDL_WINDOWEVENT_MOVED && event != SDL_WINDOWEVENT_TAKE_FOCUS) {
        state.lastFrameOnScreen = false;
    }
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE: windowRequestClose(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: state.focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: state.focused = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: state.minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: state.minimized = false; break;
        case SDL_WINDOWEVENT_HIDDEN: state.hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN:
            state.hidden = false;
            state.everShown = true;
            break;
        default: break;
    }
}

// A window that was seen and is now minimised or hidden shows nothing.
bool offScreen() { return state.everShown && (state.minimized || state.hidden); }

void pollInput() {
    inputClearPressed();
    beginGamepadPoll();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                windowRequestClose();
                break;
            case SDL_WINDOWEVENT:
                noteWindowEvent(e.window.event);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0) setKey(e.key.keysym.scancode, true);
                break;
            case SDL_KEYUP:
                setKey(e.key.keysym.scancode, false);
                break;
            case SDL_MOUSEMOTION:
                state.mouse = Vector2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                state.mouse = Vector2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                setButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            default:
                handleGamepadEvent(e);
                break;
        }
    }
    endGamepadPoll();
    if (state.fitPending) fitToRealFrame();
    refreshSizes();
}

void closeSdlWindow() {
    closeGamepads();
    if (state.context != nullptr) SDL_GL_DeleteContext(state.context);
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    state.context = nullptr;
    state.window = nullptr;
    quitVideo();
}

}  // namespace

int backendOpenWindow(int width, int height, const char* title, unsigned int configFlags) {
    bool hidden = (configFlags & FLAG_WINDOW_HIDDEN) != 0;
    if (!initVideo(hidden)) {
        TraceLog(LOG_WARNING, "WINDOW: no display to open a window on (%s)", SDL_GetError());
        return WINDOW_FAILURE_NO_DISPLAY;
    }
    // From here on the display answered: what fails is OpenGL (the window
    // asks for a GL-capable visual, the context for 3.3 core).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The window's own framebuffer is never multisampled: the shapes draw
    // their edges smooth themselves (core/batch.h).
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    PresentRect place = placeOnScreen(width, height, hidden);
    state.window = SDL_CreateWindow(title != nullptr ? title : "", place.x, place.y, place.width,
                                    place.height, windowFlags);
    if (state.window == nullptr) {
        TraceLog(LOG_WARNING, "WINDOW: could not be created (%s)", SDL_GetError());
        quitVideo();
        return WINDOW_FAILURE_NO_OPENGL;
    }
    SDL_SetWindowMinimumSize(state.window, kMinWindowSize.width, kMinWindowSize.height);
    state.context = SDL_GL_CreateContext(state.window);
    if (state.context == nullptr || SDL_GL_MakeCurrent(state.window, state.context) != 0) {
        TraceLog(LOG_WARNING, "WINDOW: no OpenGL 3.3 context (%s)", SDL_GetError());
        keepGlDriverLoadedForLeakCheck();  // a refused context leaves the driver's caches too
        closeSdlWindow();
        return WINDOW_FAILURE_NO_OPENGL;
    }
    keepGlDriverLoadedForLeakCheck();
    x11EndOnErrors(state.window);
    // Vertical sync is a wish: a driver that refuses it leaves the frame limiter alone.
    SDL_GL_SetSwapInterval((configFlags & FLAG_VSYNC_HINT) != 0 ? 1 : 0);

    TraceLog(LOG_INFO, "WINDOW: %d x %d \"%s\"%s, video driver %s", width, height,
             title != nullptr ? title : "", hidden ? " (hidden)" : "", SDL_GetCurrentVideoDriver());
    if (place.width != width || place.height != height) {
        TraceLog(LOG_INFO, "WINDOW: opened at %d x %d to fit the display", place.width,
                 place.height);
    }
    return WINDOW_FAILURE_NONE;
}

void backendWindowOpened(int, int, const char*) {
    openGamepads();
    refreshSizes();
    const Uint32 flags = SDL_GetWindowFlags(state.window);
    state.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    state.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
    state.hidden = (flags & SDL_WINDOW_HIDDEN) != 0;
    state.everShown = !state.hidden;
    state.presentedFrames = 0;
    state.offScreenSleeps = 0;
    const bool openedHidden = (windowConfigFlags() & FLAG_WINDOW_HIDDEN) != 0;
    state.fitPending = !openedHidden && !isHeadlessDriver(SDL_GetCurrentVideoDriver());
    int mx = 0;
    int my = 0;
    SDL_GetMouseState(&mx, &my);
    state.mouse = Vector2{static_cast<float>(mx), static_cast<float>(my)};
    state.startTicks = SDL_GetPerformanceCounter();
    state.frameStartTicks = state.startTicks;
    state.lastFrameOnScreen = false;
}

void backendCloseWindow() {
    closeSdlWindow();
    state.windowSize = PixelSize{0, 0};
    state.drawableSize = PixelSize{0, 0};
    state.mouse = Vector2{0.0f, 0.0f};
}

bool backendBorderless() { return isBorderless(); }

PixelSize backendDrawableSize() { return drawableNow(); }

void backendShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

// The context asked for above.
const char* backendGlslPrelude() {
    return "#version 330 core\n"
           "#define SCREEN_SPACE noperspective\n";
}

void SetTargetFPS(int fps) {
    state.targetFps = fps > 0 ? fps : 0;
    if (state.targetFps > 0) {
        TraceLog(LOG_INFO, "TIMER: target %d frames per second (%.3f ms per frame)", state.targetFps,
                 1000.0 / state.targetFps);
    }
}

double GetTime() {
    if (state.startTicks == 0) return 0.0;
    return secondsBetween(state.startTicks, SDL_GetPerformanceCounter());
}

void ToggleBorderlessWindowed() {
    if (!IsWindowReady()) return;
    state.lastFrameOnScreen = false;
    if (isBorderless()) {
        if (SDL_SetWindowFullscreen(state.window, 0) != 0) {
            TraceLog(LOG_WARNING, "WINDOW: could not leave borderless windowed (%s)",
                     SDL_GetError());
            return;
        }
        // Not every video driver gives the window its old size back.
        PixelSize now = {0, 0};
        SDL_GetWindowSize(state.window, &now.width, &now.height);
        PixelSize was = state.windowedSize;
        bool maximized = (SDL_GetWindowFlags(state.window) & SDL_WINDOW_MAXIMIZED) != 0;
        if (!maximized && (now.width != was.width || now.height != was.height)) {
            SDL_SetWindowSize(state.window, was.width, was.height);
        }
    } else {
        SDL_GetWindowSize(state.window, &state.windowedSize.width, &state.windowedSize.height);
        if (SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            TraceLog(LOG_WARNING, "WINDOW: could not go borderless windowed (%s)", SDL_GetError());
            return;
        }
    }
    refreshSizes();
}

// SDL keeps a copy of the pixels, so the surface only borrows the image's.
void SetWindowIcon(Image image) {
    if (!IsWindowReady()) return;
    if (image.data == nullptr || image.width <= 0 || image.height <= 0 ||
        image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
        TraceLog(LOG_WARNING, "WINDOW: the icon must be an RGBA8 image");
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image.data, image.width, image.height, 32,
                                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        TraceLog(LOG_WARNING, "WINDOW: the icon could not be set (%s)", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(state.window, icon);
    SDL_FreeSurface(icon);
}

bool IsWindowFocused() { return IsWindowReady() && state.focused; }
bool IsWindowMinimized() { return IsWindowReady() && state.minimized; }
bool IsWindowHidden() { return IsWindowReady() && state.hidden; }

Vector2 GetMousePosition() {
    PresentView view = {PixelSize{GetScreenWidth(), GetScreenHeight()}, state.windowSize,
                        state.drawableSize};
    return gameFromWindowPoint(state.mouse, view);
}

Vector2 sdlPointerInWindow() { return state.mouse; }

void EndDrawing() {
    if (!IsWindowReady()) return;
    if (offScreen()) {
        SDL_Delay(kOffScreenSleepMs);
        ++state.offScreenSleeps;
        state.lastFrameOnScreen = false;
    } else {
        PixelSize drawable = drawableNow();
        presentScene(drawable.width, drawable.height);
        SDL_GL_SwapWindow(state.window);
        ++state.presentedFrames;
        state.lastFrameOnScreen = true;
    }
    waitForFrameEnd();
    pollInput();
}

bool IsLastFrameOnScreen() {
    if (!IsWindowReady() || !state.lastFrameOnScreen || offScreen()) return false;
    PixelSize shown = batchPresentedSize();
    PixelSize now = drawableNow();
    return shown.width == now.width && shown.height == now.height;
}

void KeepLastFrame() {
    if (!IsWindowReady()) return;
    waitForFrameEnd();
    pollInput();
}

long sdlPresentedFrames() { return state.presentedFrames; }
long sdlOffScreenSleeps() { return state.offScreenSleeps; }

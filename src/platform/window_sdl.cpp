// The window, its GL context, the frame loop's timing and the input state,
// on SDL2.
//
// A frame ends in EndDrawing, in this order: present the scene on the window
// and swap, wait out the rest of the target frame time, measure the whole
// frame (that is GetFrameTime for the next one), then read the input that
// arrived: key and button "pressed" latches are cleared and the SDL event
// queue is drained, so a key pressed and released within one frame still
// reads as pressed for the next frame.
//
// With no display at all (no DISPLAY, no WAYLAND_DISPLAY, no SDL_VIDEODRIVER
// chosen) a hidden window is opened on SDL's "offscreen" driver, which gives
// a GL context without any screen; a visible one fails with one warning.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/batch.h"
#include "platform/font_atlas.h"
#include "platform/keys_sdl.h"
#include "platform/platform.h"

namespace {

constexpr double kSpinSeconds = 0.001;  // the end of a frame wait is spun, not slept
constexpr const char* kHeadlessDriver = "offscreen";

struct WindowState {
    unsigned int configFlags = 0;
    bool ready = false;
    bool closeRequested = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    int exitKey = KEY_ESCAPE;

    int targetFps = 0;  // 0: no frame limit
    Uint64 startTicks = 0;
    Uint64 frameStartTicks = 0;
    float frameTime = 0.0f;  // seconds, the whole previous frame

    bool keyDown[kKeyCodeCount] = {};
    bool keyPressed[kKeyCodeCount] = {};
    bool buttonDown[kMouseButtonCount] = {};
    bool buttonPressed[kMouseButtonCount] = {};
    Vector2 mouse = {0.0f, 0.0f};
};

WindowState state;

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
    bool driverChosen = hasText(SDL_getenv("SDL_VIDEODRIVER"));
    bool haveDisplay = hasText(SDL_getenv("DISPLAY")) || hasText(SDL_getenv("WAYLAND_DISPLAY"));
    if (!driverChosen && !haveDisplay) {
        if (hidden) return initVideoWith(kHeadlessDriver);
        SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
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

// Sleeps in whole milliseconds while more than the spin margin is left, then
// spins, so the frame ends within microseconds of its target.
void waitForFrameEnd() {
    Uint64 now = SDL_GetPerformanceCounter();
    if (state.targetFps > 0) {
        Uint64 frameTicks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(state.targetFps);
        Uint64 deadline = state.frameStartTicks + frameTicks;
        while (now < deadline) {
            double left = secondsBetween(now, deadline);
            if (left > kSpinSeconds + 0.001) {
                SDL_Delay(static_cast<Uint32>((left - kSpinSeconds) * 1000.0));
            }
            now = SDL_GetPerformanceCounter();
        }
    }
    state.frameTime = static_cast<float>(secondsBetween(state.frameStartTicks, now));
    state.frameStartTicks = now;
}

void setKey(int scancode, bool down) {
    int key = keyFromScancode(scancode);
    if (key <= 0 || key >= kKeyCodeCount) return;
    state.keyDown[key] = down;
    if (!down) return;
    state.keyPressed[key] = true;
    if (state.exitKey != KEY_NULL && key == state.exitKey) state.closeRequested = true;
}

void setButton(int sdlButton, bool down) {
    int button = buttonFromSdl(sdlButton);
    if (button < 0 || button >= kMouseButtonCount) return;
    state.buttonDown[button] = down;
    if (down) state.buttonPressed[button] = true;
}

void pollInput() {
    std::memset(state.keyPressed, 0, sizeof state.keyPressed);
    std::memset(state.buttonPressed, 0, sizeof state.buttonPressed);
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                state.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) state.closeRequested = true;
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
                break;
        }
    }
}

void resetInput() {
    std::memset(state.keyDown, 0, sizeof state.keyDown);
    std::memset(state.keyPressed, 0, sizeof state.keyPressed);
    std::memset(state.buttonDown, 0, sizeof state.buttonDown);
    std::memset(state.buttonPressed, 0, sizeof state.buttonPressed);
    state.mouse = Vector2{0.0f, 0.0f};
}

void closeSdlWindow() {
    if (state.context != nullptr) SDL_GL_DeleteContext(state.context);
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    state.context = nullptr;
    state.window = nullptr;
    quitVideo();
}

}  // namespace

void SetConfigFlags(unsigned int flags) { state.configFlags = flags; }

void InitWindow(int width, int height, const char* title) {
    if (state.ready) {
        TraceLog(LOG_WARNING, "WINDOW: already open");
        return;
    }
    bool hidden = (state.configFlags & FLAG_WINDOW_HIDDEN) != 0;
    if (!initVideo(hidden)) {
        TraceLog(LOG_WARNING, "WINDOW: no display to open a window on (%s)", SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Multisampling happens in the layer's own scene buffer, not the window's.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 windowFlags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if ((state.configFlags & FLAG_WINDOW_RESIZABLE) != 0) windowFlags |= SDL_WINDOW_RESIZABLE;
    state.window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
    if (state.window == nullptr) {
        TraceLog(LOG_WARNING, "WINDOW: could not be created (%s)", SDL_GetError());
        quitVideo();
        return;
    }
    state.context = SDL_GL_CreateContext(state.window);
    if (state.context == nullptr || SDL_GL_MakeCurrent(state.window, state.context) != 0) {
        TraceLog(LOG_WARNING, "WINDOW: no OpenGL 3.3 context (%s)", SDL_GetError());
        closeSdlWindow();
        return;
    }
    // Vertical sync is a wish: a driver that refuses it leaves the frame limiter alone.
    SDL_GL_SetSwapInterval((state.configFlags & FLAG_VSYNC_HINT) != 0 ? 1 : 0);

    TraceLog(LOG_INFO, "WINDOW: %d x %d \"%s\"%s, video driver %s", width, height,
             title != nullptr ? title : "", hidden ? " (hidden)" : "", SDL_GetCurrentVideoDriver());
    if (!batchInit(width, height, (state.configFlags & FLAG_MSAA_4X_HINT) != 0)) {
        closeSdlWindow();
        return;
    }

    state.screenWidth = width;
    state.screenHeight = height;
    state.closeRequested = false;
    resetInput();
    int mx = 0;
    int my = 0;
    SDL_GetMouseState(&mx, &my);
    state.mouse = Vector2{static_cast<float>(mx), static_cast<float>(my)};
    state.startTicks = SDL_GetPerformanceCounter();
    state.frameStartTicks = state.startTicks;
    state.frameTime = 0.0f;
    state.ready = true;
}

bool IsWindowReady() { return state.ready; }

bool WindowShouldClose() { return !state.ready || state.closeRequested; }

void CloseWindow() {
    if (!state.ready) return;
    releaseFontAtlas();
    batchShutdown();
    closeSdlWindow();
    state.ready = false;
    state.closeRequested = false;
    state.screenWidth = 0;
    state.screenHeight = 0;
    resetInput();
    TraceLog(LOG_INFO, "WINDOW: closed");
}

void SetExitKey(int key) { state.exitKey = key; }

void SetTargetFPS(int fps) {
    state.targetFps = fps > 0 ? fps : 0;
    if (state.targetFps > 0) {
        TraceLog(LOG_INFO, "TIMER: target %d frames per second (%.3f ms per frame)", state.targetFps,
                 1000.0 / state.targetFps);
    }
}

float GetFrameTime() { return state.frameTime; }

double GetTime() {
    if (state.startTicks == 0) return 0.0;
    return secondsBetween(state.startTicks, SDL_GetPerformanceCounter());
}

int GetScreenWidth() { return state.screenWidth; }

int GetScreenHeight() { return state.screenHeight; }

bool IsKeyPressed(int key) { return key > 0 && key < kKeyCodeCount && state.keyPressed[key]; }

bool IsKeyDown(int key) { return key > 0 && key < kKeyCodeCount && state.keyDown[key]; }

bool IsMouseButtonPressed(int button) {
    return button >= 0 && button < kMouseButtonCount && state.buttonPressed[button];
}

bool IsMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtonCount && state.buttonDown[button];
}

Vector2 GetMousePosition() { return state.mouse; }

void ShowCursor() {
    if (state.ready) SDL_ShowCursor(SDL_ENABLE);
}

void HideCursor() {
    if (state.ready) SDL_ShowCursor(SDL_DISABLE);
}

void BeginDrawing() {
    batchTargetScene();
    batchResetCamera();
}

void EndDrawing() {
    if (!state.ready) return;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(state.window, &drawableWidth, &drawableHeight);
    presentScene(drawableWidth, drawableHeight);
    SDL_GL_SwapWindow(state.window);
    waitForFrameEnd();
    pollInput();
}

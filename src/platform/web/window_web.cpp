// The browser's backend (backend.h): the canvas, its WebGL 2 context, the
// frame's timing and the events that feed the shared input state, in a page
// through Emscripten's html5 API.
//
// The browser owns the loop: the page's main loop calls one frame per
// animation frame, and EndDrawing only presents, measures the frame, clears
// the "pressed" latches and samples the controllers (gamepad_web.cpp). Input
// arrives between frames through DOM event callbacks, which feed the same key
// and button state (input_state.h) the desktop feeds from its event queue.
//
// The canvas (id "canvas") covers the page; the page's CSS sizes it. Its
// drawing buffer follows that size times devicePixelRatio, read once a frame,
// and the scene is presented on it by the same letterbox rule as the desktop
// window, with CSS pixels as the window's screen units.
//
// A page is not shown while its tab is in the background, and the browser
// then stops calling frames: the frame that runs when the player comes back
// must still see that they left, so leaving (blur, hidden) is latched until
// a frame has read it, as the player's attention gone (IsWindowFocused). That
// frame itself is shown, and draws in full: a browser may have dropped the
// picture of a tab in the background.
//
// The last frame counts as on screen by the rule the desktop follows: only a
// frame EndDrawing presented to a page on screen counts, and anything that
// may have cleared the canvas since (a new buffer size, a lost or restored
// context, the tab coming back to the front) makes the next frame draw.
//
// The browser may take the WebGL context away (a phone backgrounding the tab,
// a GPU reset). The page then reads as hidden until it is given back, which
// pauses a run the way leaving the tab does, and nothing is drawn; once back,
// every GL object is made again (batchRestoreContext) and the page's notice
// (Module.onGraphicsLost, onGraphicsRestored) comes and goes.
//
// The page's tests may hold the game's clock (vz_hold_clock): each frame then
// lasts 1/60 s if the test granted it (vz_grant_frames) and none otherwise,
// so what a case sees depends on the frames it granted, never on how fast
// the machine runs the page. Off in play: nothing but a test turns it on.
//
// The canvas asks for a drawing buffer of its CSS size times the pixel
// ratio, but a browser grants no more than its limit on each side: the
// canvas then asks for the largest buffer of its shape within that, and the
// picture is placed, and the pointer mapped, by the buffer it got.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/backend.h"
#include "platform/core/batch.h"
#include "platform/core/gl_api.h"
#include "platform/core/input_state.h"
#include "platform/core/touch_state.h"
#include "platform/core/window.h"
#include "platform/platform.h"
#include "platform/web/gamepad_web.h"
#include "platform/web/keys_web.h"
#include "platform/web/touch_web.h"
#include "platform/web/window_web.h"

namespace {

constexpr const char* kCanvas = "#canvas";

struct PageState {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    PixelSize drawingSize = {0, 0};  // known from before the window is ready
    PixelSize cssSize = {0, 0};       // the canvas on the page, CSS pixels
    PixelSize askedSize = {0, 0};     // the drawing buffer asked for, pixels
    PixelSize drawableSize = {0, 0};  // the one the browser granted
    bool contextLost = false;         // from the loss until the GL objects are made again

    double startMs = 0.0;
    double frameStartMs = 0.0;

    bool focused = false;
    bool hidden = false;
    bool blurredSinceFrame = false;  // since the last frame ended
    bool hidSinceFrame = false;
    // The canvas still shows the last frame drawn: a frame that draws nothing
    // leaves it as it is, and only a new drawing buffer size clears it.
    bool lastFrameOnScreen = false;

    Vector2 mouse = {0.0f, 0.0f};  // CSS pixels from the canvas's top-left corner
};

PageState state;

struct HeldClock {
    bool held = false;
    int framesGranted = 0;
};

HeldClock heldClock;
constexpr float kHeldFrameTime = 1.0f / 60.0f;  // s, a granted frame of a held clock

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* e, void*) {
    int key = keyFromDomCode(e->code);
    if (key == KEY_NULL) return EM_FALSE;
    bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    // A held key repeats its keydown; only the first one is a press.
    if (!(down && e->repeat)) inputKey(key, down);
    if (down && !e->repeat) windowKeyWentDown(key);
    // The browser keeps its shortcuts (Ctrl+R, Ctrl+W, ...); the game's own
    // keys never scroll the page, open help or the menu bar.
    return keyBelongsToGame(key) && !e->ctrlKey && !e->metaKey;
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* e, void*) {
    state.mouse = Vector2{static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
    int button = buttonFromDom(e->button);
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE || button < 0) return EM_FALSE;
    inputButton(button, eventType == EMSCRIPTEN_EVENT_MOUSEDOWN);
    return EM_TRUE;
}

// A release off the canvas, or outside the page, still ends the hold.
EM_BOOL onMouseUpAnywhere(int, const EmscriptenMouseEvent* e, void*) {
    inputButton(buttonFromDom(e->button), false);
    return EM_FALSE;
}

EM_BOOL onFocus(int eventType, const EmscriptenFocusEvent*, void*) {
    state.focused = eventType == EMSCRIPTEN_EVENT_FOCUS;
    if (!state.focused) {
        state.blurredSinceFrame = true;
        inputReleaseAll();  // the key-ups go to whatever has the focus now
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    state.hidden = e->hidden != 0;
    if (state.hidden) state.hidSinceFrame = true;
    state.lastFrameOnScreen = false;
    return EM_FALSE;
}

// True (the event's default prevented) asks the browser for the context back.
EM_BOOL onContextLost(int, const void*, void*) {
    TraceLog(LOG_WARNING, "WINDOW: the WebGL context was lost");
    state.contextLost = true;
    state.hidSinceFrame = true;
    state.lastFrameOnScreen = false;
    batchLoseContext();
    EM_ASM({ if (Module.onGraphicsLost) Module.onGraphicsLost(); });
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    const bool rebuilt = batchRestoreContext();
    state.askedSize = PixelSize{0, 0};  // the new buffer is measured again
    state.contextLost = !rebuilt;
    state.lastFrameOnScreen = false;
    if (rebuilt) {
        TraceLog(LOG_INFO, "WINDOW: the WebGL context is back");
    } else {
        TraceLog(LOG_WARNING, "WINDOW: the WebGL context came back, but drawing could not start again");
    }
    EM_ASM({ if (Module.onGraphicsRestored) Module.onGraphicsRestored($0 != 0); }, rebuilt ? 1 : 0);
    return EM_TRUE;
}

// Registers the page's event callbacks, or (on false) removes them.
void listen(bool on) {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    em_key_callback_func key = on ? onKey : nullptr;
    em_mouse_callback_func mouse = on ? onMouse : nullptr;
    em_mouse_callback_func mouseUp = on ? onMouseUpAnywhere : nullptr;
    em_focus_callback_func focus = on ? onFocus : nullptr;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, key);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, key);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(page, nullptr, EM_TRUE, mouseUp);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, focus);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, focus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on ? onVisibility : nullptr);
    listenTouch(on);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, on ? onContextLost : nullptr);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE,
                                                 on ? onContextRestored : nullptr);
}

// The canvas's drawing buffer as the browser made it; without one to measure
// (a lost context), the size asked for.
PixelSize grantedBuffer(PixelSize asked) {
    PixelSize granted = {0, 0};
    if (emscripten_webgl_get_drawing_buffer_size(state.context, &granted.width, &granted.height) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        granted.width <= 0 || granted.height <= 0) {
        return asked;
    }
    return granted;
}

// The canvas's size on the page and the drawing buffer that matches it at
// the display's pixel ratio, or less on a large screen of a high one
// (pageDrawingRatio; the browser scales it up); the buffer is re-made only
// when that changes.
void refreshSizes() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = pageDrawingRatio(state.drawingSize, cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
    state.cssSize = PixelSize{static_cast<int>(std::lround(cssWidth)),
                              static_cast<int>(std::lround(cssHeight))};
    PixelSize want = {static_cast<int>(std::lround(cssWidth * ratio)),
                      static_cast<int>(std::lround(cssHeight * ratio))};
    if (want.width != state.askedSize.width || want.height != state.askedSize.height) {
        emscripten_set_canvas_element_size(kCanvas, want.width, want.height);
        state.askedSize = want;
        state.lastFrameOnScreen = false;
        // A browser clamps each side of the buffer on its own, and shows the
        // buffer stretched over the canvas: one cut short on one side only
        // would stretch the picture. Ask then for the largest buffer of the
        // canvas's shape within what was granted.
        PixelSize granted = grantedBuffer(want);
        if (granted.width < want.width || granted.height < want.height) {
            PresentRect shaped = fitPresentRect(want.width, want.height, granted.width, granted.height);
            emscripten_set_canvas_element_size(kCanvas, shaped.width, shaped.height);
            TraceLog(LOG_INFO, "WINDOW: the browser grants a %d x %d drawing buffer, not %d x %d",
                     granted.width, granted.height, want.width, want.height);
        }
    }
    state.drawableSize = grantedBuffer(want);
    // The canvas's corners in game pixels, for the touch controls' layout.
    const Vector2 topLeft = gameFromCanvasPoint(Vector2{0.0f, 0.0f});
    const Vector2 bottomRight = gameFromCanvasPoint(
        Vector2{static_cast<float>(cssWidth), static_cast<float>(cssHeight)});
    const float span = bottomRight.x - topLeft.x;
    touchSetScreen(Rectangle{topLeft.x, topLeft.y, span, bottomRight.y - topLeft.y},
                   span > 0.0f ? static_cast<float>(cssWidth) / span : 0.0f);
}

bool isFullscreen() {
    EmscriptenFullscreenChangeEvent status = {};
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
           status.isFullscreen;
}

void destroyContext() {
    if (state.context != 0) emscripten_webgl_destroy_context(state.context);
    state.context = 0;
}

}  // namespace

int backendOpenWindow(int width, int height, const char* title, unsigned int) {
    // A page always has its display; what it may lack is WebGL 2.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    // The canvas is never multisampled: the shapes draw their edges smooth
    // themselves (core/batch.h).
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    state.context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (state.context <= 0 || emscripten_webgl_make_context_current(state.context) !=
                                  EMSCRIPTEN_RESULT_SUCCESS) {
        TraceLog(LOG_WARNING, "WINDOW: no WebGL 2 context on the page's canvas");
        destroyContext();
        return WINDOW_FAILURE_NO_OPENGL;
    }
    if (title != nullptr) emscripten_set_window_title(title);
    state.drawingSize = PixelSize{width, height};
    refreshSizes();
    return WINDOW_FAILURE_NONE;
}

void backendWindowOpened(int width, int height, const char* title) {
    TraceLog(LOG_INFO, "WINDOW: %d x %d \"%s\" on a %d x %d canvas", width, height,
             title != nullptr ? title : "", state.drawableSize.width, state.drawableSize.height);
    resetGamepads();
    state.mouse = Vector2{0.0f, 0.0f};
    state.contextLost = false;
    EmscriptenVisibilityChangeEvent visibility = {};
    state.hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
                   visibility.hidden;
    state.focused = EM_ASM_INT({ return document.hasFocus() ? 1 : 0; }) != 0;
    state.blurredSinceFrame = false;
    state.hidSinceFrame = false;
    state.lastFrameOnScreen = false;
    listen(true);
    state.startMs = emscripten_get_now();
    state.frameStartMs = state.startMs;
}

void backendCloseWindow() {
    listen(false);
    destroyContext();
    resetGamepads();
    state.askedSize = PixelSize{0, 0};
    state.contextLost = false;
}

bool backendBorderless() { return isFullscreen(); }

PixelSize backendDrawableSize() {
    refreshSizes();
    return state.drawableSize;
}

void backendShowCursor(bool shown) {
    if (shown) {
        EM_ASM({ document.getElementById('canvas').style.removeProperty('cursor'); });
    } else {
        EM_ASM({ document.getElementById('canvas').style.cursor = 'none'; });
    }
}

// WebGL 2's GLSL, which has no noperspective (core/gl_api.h).
const char* backendGlslPrelude() {
    return "#version 300 es\n"
           "precision highp float;\n"
           "#define SCREEN_SPACE\n";
}

// The browser paces the frames (one per display refresh); there is nothing
// to wait out.
void SetTargetFPS(int) {}

double GetTime() {
    if (state.startMs == 0.0) return 0.0;
    return (emscripten_get_now() - state.startMs) / 1000.0;
}

// The page's borderless fullscreen is the canvas in fullscreen. Browsers
// grant it only while the player's last key or click is recent (a few
// seconds), which the frame after the key always is; a refusal is logged.
void ToggleBorderlessWindowed() {
    if (!IsWindowReady()) return;
    if (isFullscreen()) {
        emscripten_exit_fullscreen();
        return;
    }
    EM_ASM({
        var canvas = document.getElementById('canvas');
        var request = canvas.requestFullscreen || canvas.webkitRequestFullscreen;
        if (!request) return;
        var result = request.call(canvas);
        if (result && result.catch) {
            result.catch(function(e) { console.log('WINDOW: fullscreen refused: ' + e.message); });
        }
    });
}

// The page's favicon and manifest are the game's icons in a browser.
void SetWindowIcon(Image) {}

// A page hidden since the last frame (a tab in the background, the context
// taken away) lost the player's attention even if it is back now.
bool IsWindowFocused() {
    return IsWindowReady() && state.focused && !state.blurredSinceFrame && !state.hidSinceFrame;
}
// A page cannot be minimised; a minimised browser window hides its tab.
bool IsWindowMinimized() { return false; }
bool IsWindowHidden() { return IsWindowReady() && (state.hidden || state.contextLost); }

Vector2 GetMousePosition() { return gameFromCanvasPoint(state.mouse); }

Vector2 gameFromCanvasPoint(Vector2 css) {
    PresentView view = {PixelSize{GetScreenWidth(), GetScreenHeight()}, state.cssSize,
                        state.drawableSize};
    return gameFromWindowPoint(css, view);
}

namespace {

// The end of every frame, drawn or kept: its time, the input latches, the
// controllers.
void finishFrame() {
    double now = emscripten_get_now();
    float frameTime = static_cast<float>((now - state.frameStartMs) / 1000.0);
    state.frameStartMs = now;
    if (heldClock.held) {
        frameTime = heldClock.framesGranted > 0 ? kHeldFrameTime : 0.0f;
        if (heldClock.framesGranted > 0) --heldClock.framesGranted;
    }
    windowFrameTimed(frameTime);
    inputClearPressed();
    touchEndFrame();
    pollGamepads();
    state.blurredSinceFrame = false;
    state.hidSinceFrame = false;
}

}  // namespace

// A page off screen draws nothing (playFrame skips it), so there is nothing
// to present, and no picture that counts as shown.
void EndDrawing() {
    if (!IsWindowReady()) return;
    const bool shown = !IsWindowHidden();
    if (shown) presentScene(state.drawableSize.width, state.drawableSize.height);
    state.lastFrameOnScreen = shown;
    finishFrame();
}

bool IsLastFrameOnScreen() {
    if (!IsWindowReady()) return false;
    refreshSizes();
    return state.lastFrameOnScreen;
}

// A frame that draws nothing leaves the canvas's drawing buffer untouched, and
// the browser goes on showing the picture it holds.
void KeepLastFrame() {
    if (IsWindowReady()) finishFrame();
}

// The page's tests: hold the game's clock (1) or let it run (0).
extern "C" EMSCRIPTEN_KEEPALIVE void vz_hold_clock(int held) {
    heldClock.held = held != 0;
    heldClock.framesGranted = 0;
}

// The page's tests: while the clock is held, the next `frames` frames last
// 1/60 s each.
extern "C" EMSCRIPTEN_KEEPALIVE void vz_grant_frames(int frames) {
    heldClock.framesGranted += frames > 0 ? frames : 0;
}

// The granted frames not yet run.
extern "C" EMSCRIPTEN_KEEPALIVE int vz_frames_granted() { return heldClock.framesGranted; }

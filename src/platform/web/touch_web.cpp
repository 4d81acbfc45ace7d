// Touch events on the canvas fed to the shared touch state. Each callback
// cancels the browser's own handling of the touch, which on a phone would
// otherwise zoom on a double tap and send a made-up mouse click after every
// tap (the game would read that as the mouse, and name the mouse's controls).
//
// A lifted finger is the moment a browser counts as the player's gesture (a
// landing is not), so that is where sound is allowed to start: the audio
// context the page made suspended is resumed there, as the first click or
// key resumes it on a computer.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/core/touch_state.h"
#include "platform/web/touch_web.h"
#include "platform/web/window_web.h"

namespace {

constexpr const char* kCanvas = "#canvas";

Vector2 gamePoint(const EmscriptenTouchPoint& t) {
    return gameFromCanvasPoint(Vector2{static_cast<float>(t.targetX), static_cast<float>(t.targetY)});
}

void resumeSound() {
    EM_ASM({
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (var id in AL.contexts) {
            var context = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (context && context.state === 'suspended') context.resume();
        }
    });
}

EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const int id = static_cast<int>(t.identifier);
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: touchPointDown(id, gamePoint(t)); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: touchPointMoved(id, gamePoint(t)); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: touchPointUp(id, gamePoint(t)); break;
            default: touchPointCancelled(id); break;
        }
    }
    if (eventType == EMSCRIPTEN_EVENT_TOUCHEND) resumeSound();
    return EM_TRUE;
}

}  // namespace

void listenTouch(bool on) {
    em_touch_callback_func touch = on ? onTouch : nullptr;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, touch);
    touchReleaseAll();
}

bool IsTouchScreenPrimary() {
    return EM_ASM_INT({
               return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
           }) != 0;
}

// Controllers through the browser's Gamepad API. Only pads the browser reports
// in its "standard" mapping are used: there, button and axis numbers name the
// same places on every pad, which map one to one onto the layer's.
//
// The pads are read here, in a few lines of JavaScript, into a record of our
// own size: only the standard mapping's buttons and sticks are copied, so a
// pad that reports four hundred buttons, or none, or values that are not
// numbers, changes nothing but what the game reads of it, and that is made
// sane by the shared pad state (pad_state.h). Emscripten's own gamepad record
// has room for 64 buttons and is written past its end by a pad with more.
//
// The API is polled, not evented: the browser is sampled once per frame and
// a press is a button down now that was up at the last sample. The browser
// keeps a pad's index while it stays connected; the layer still numbers pads
// itself, and a number freed in one sample is not given again before the next.
#include <emscripten/emscripten.h>

#include <cstring>

#include "platform/core/pad_state.h"
#include "platform/platform.h"
#include "platform/web/gamepad_web.h"

namespace {

constexpr int kBrowserButtons = 17;  // the standard mapping's buttons
constexpr int kStickAxes = 4;        // left x, left y, right x, right y: the layer's 0..3
constexpr int kLeftTriggerButton = 6;
constexpr int kRightTriggerButton = 7;
// Browsers list four pads; a page that lists more is read no further.
constexpr int kBrowserIndexLimit = 16;
constexpr int kIdBytes = 64;

// The standard mapping's buttons, in the browser's order, as the layer's
// numbers; the triggers (6, 7) are read as axes.
constexpr int kButtonFromBrowser[kBrowserButtons] = {
    GAMEPAD_BUTTON_RIGHT_FACE_DOWN,   // A, cross
    GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,  // B, circle
    GAMEPAD_BUTTON_RIGHT_FACE_LEFT,   // X, square
    GAMEPAD_BUTTON_RIGHT_FACE_UP,     // Y, triangle
    GAMEPAD_BUTTON_LEFT_TRIGGER_1,    // left shoulder
    GAMEPAD_BUTTON_RIGHT_TRIGGER_1,   // right shoulder
    GAMEPAD_BUTTON_UNKNOWN,           // left trigger
    GAMEPAD_BUTTON_UNKNOWN,           // right trigger
    GAMEPAD_BUTTON_MIDDLE_LEFT,       // BACK, SELECT
    GAMEPAD_BUTTON_MIDDLE_RIGHT,      // START
    GAMEPAD_BUTTON_LEFT_THUMB,
    GAMEPAD_BUTTON_RIGHT_THUMB,
    GAMEPAD_BUTTON_LEFT_FACE_UP,
    GAMEPAD_BUTTON_LEFT_FACE_DOWN,
    GAMEPAD_BUTTON_LEFT_FACE_LEFT,
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
    GAMEPAD_BUTTON_MIDDLE,            // the guide button
};

// One browser pad as read: missing buttons and axes read as at rest.
struct BrowserPad {
    double value[kBrowserButtons];  // 0 (rest) .. 1
    int pressed[kBrowserButtons];   // 0 or 1
    double axis[kStickAxes];
    char id[kIdBytes];
};

enum BrowserPadStatus { kNoPad = 0, kStandardPad = 1, kOtherPad = 2 };

}  // namespace

// How many entries navigator.getGamepads() lists now; 0 without the API.
EM_JS(int, vzBrowserPadCount, (), {
    try {
        var pads = navigator.getGamepads ? navigator.getGamepads() : null;
        return pads && pads.length > 0 ? pads.length | 0 : 0;
    } catch (e) {
        return 0;
    }
});

// Reads the pad at a browser index: the values and presses of its first
// `buttons` buttons, its first `axes` axes and at most idBytes of its name
// (ended by a zero), whatever the pad reports; what it lacks reads as at
// rest. Returns a BrowserPadStatus.
EM_JS(int, vzReadBrowserPad, (int index, double* value, int* pressed, int buttons, double* axis,
                              int axes, char* id, int idBytes), {
    try {
        var pads = navigator.getGamepads ? navigator.getGamepads() : null;
        var pad = pads && index < pads.length ? pads[index] : null;
        if (!pad || !pad.connected) return 0;
        stringToUTF8(String(pad.id).substring(0, idBytes), id, idBytes);
        if (pad.mapping !== 'standard') return 2;
        var list = pad.buttons || [];
        for (var b = 0; b < buttons; ++b) {
            var button = b < list.length ? list[b] : null;
            var v = 0, p = 0;
            if (typeof button === 'object' && button !== null) {
                v = Number(button.value);
                p = button.pressed ? 1 : 0;
            } else if (typeof button === 'number') {
                v = button;
                p = button >= 0.5 ? 1 : 0;
            }
            HEAPF64[(value >> 3) + b] = v;
            HEAP32[(pressed >> 2) + b] = p;
        }
        var sticks = pad.axes || [];
        for (var a = 0; a < axes; ++a) HEAPF64[(axis >> 3) + a] = a < sticks.length ? Number(sticks[a]) : 0;
        return 1;
    } catch (e) {
        return 0;  // a pad whose fields throw is no pad
    }
});

namespace {

// The browser pad behind each of the layer's pad numbers.
struct WebPad {
    bool open = false;
    int browserIndex = -1;
    char id[kIdBytes] = {};
};

WebPad pads[kPadSlotCount];
bool unsupportedLogged = false;

int read(int browserIndex, BrowserPad& pad) {
    pad = BrowserPad{};
    return vzReadBrowserPad(browserIndex, pad.value, pad.pressed, kBrowserButtons, pad.axis,
                            kStickAxes, pad.id, kIdBytes);
}

void report(int n, const BrowserPad& b) {
    for (int i = 0; i < kBrowserButtons; ++i) {
        if (kButtonFromBrowser[i] != GAMEPAD_BUTTON_UNKNOWN) {
            padButton(n, kButtonFromBrowser[i], b.pressed[i] != 0);
        }
    }
    for (int a = 0; a < kStickAxes; ++a) padAxis(n, a, b.axis[a]);
    // The browser's triggers run 0 (rest) .. 1; the layer's -1 .. 1.
    padAxis(n, GAMEPAD_AXIS_LEFT_TRIGGER, 2.0 * b.value[kLeftTriggerButton] - 1.0);
    padAxis(n, GAMEPAD_AXIS_RIGHT_TRIGGER, 2.0 * b.value[kRightTriggerButton] - 1.0);
}

bool taken(int browserIndex) {
    for (const WebPad& pad : pads) {
        if (pad.open && pad.browserIndex == browserIndex) return true;
    }
    return false;
}

void openPad(int browserIndex, const BrowserPad& b) {
    const int n = padFreeSlot();
    if (n < 0) return;
    pads[n].open = true;
    pads[n].browserIndex = browserIndex;
    std::memcpy(pads[n].id, b.id, sizeof pads[n].id);
    padOpen(n);
    report(n, b);
    padForgetPresses(n);
    TraceLog(LOG_INFO, "GAMEPAD: %d is \"%s\"", n, pads[n].id);
}

}  // namespace

void resetGamepads() {
    for (WebPad& pad : pads) pad = WebPad{};
    padCloseAll();
}

void pollGamepads() {
    padBeginFrame();
    BrowserPad b;
    for (int n = 0; n < kPadSlotCount; ++n) {
        WebPad& pad = pads[n];
        if (!pad.open) continue;
        // Gone, or another pad in its place since the last sample.
        if (read(pad.browserIndex, b) != kStandardPad || std::strcmp(b.id, pad.id) != 0) {
            TraceLog(LOG_INFO, "GAMEPAD: %d went away", n);
            pad = WebPad{};
            padClose(n);
            continue;
        }
        report(n, b);
    }
    const int count = vzBrowserPadCount();
    for (int i = 0; i < count && i < kBrowserIndexLimit; ++i) {
        if (taken(i)) continue;
        const int status = read(i, b);
        if (status == kStandardPad) {
            openPad(i, b);
        } else if (status == kOtherPad && !unsupportedLogged) {
            unsupportedLogged = true;
            TraceLog(LOG_WARNING, "GAMEPAD: \"%s\" has no standard mapping in this browser", b.id);
        }
    }
}

// VARNEK//ZOLT in a browser page: the page's animation frames drive the same
// play loop the desktop runs, one frame per call.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "game/play.h"
#include "game/touch_input.h"

namespace {

PlaySession session;
bool firstFrameShown = false;
std::string buttonsShown;  // the page's touch buttons as last told
// The page's tests only (vz_hold_fire): the Hosts never come to fire, so a
// case that needs a run to last is not ended by a stray shot. Off in play.
bool hostsHoldFire = false;
constexpr float kHeldFireTimer = 1.0f;  // s: never reaches zero in a frame

bool fingerHolds(const TouchMemory& touch, TouchRole role) {
    for (int i = 0; i < touch.count; ++i) {
        if (touch.fingers[i].role == role) return true;
    }
    return false;
}

// The touch buttons of this frame (those of the mode, while touch is the
// device in use), in CSS pixels from the canvas's top-left corner: the page
// draws them (Module.onTouchButtons), in the bars beside the picture too.
// Told only when they change.
void tellTouchButtons() {
    const World& world = *session.world;
    const Rectangle screen = GetTouchScreenArea();
    const float k = GetTouchScreenScale();
    std::string list = "[";
    if (session.last.device == InputDevice::Touch && k > 0.0f) {
        const TouchLayout& layout = session.clock.touch.layout;
        for (const TouchButton& b : layout.buttons) {
            if (b.mode != world.mode) continue;
            char item[192];
            std::snprintf(item, sizeof item,
                          "%s{\"label\":\"%s\",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,"
                          "\"held\":%s}",
                          list.size() > 1 ? "," : "", touchButtonLabel(b, world),
                          (b.area.x - screen.x) * k, (b.area.y - screen.y) * k, b.area.width * k,
                          b.area.height * k, fingerHolds(session.clock.touch, b.role) ? "true" : "false");
            list += item;
        }
    }
    list += "]";
    if (list == buttonsShown) return;
    buttonsShown = list;
    EM_ASM({ if (Module.onTouchButtons) Module.onTouchButtons(UTF8ToString($0)); }, list.c_str());
}

void frame() {
    if (hostsHoldFire && session.world != nullptr) {
        for (Host& h : session.world->hosts) {
            if (h.fireTimer < kHeldFireTimer) h.fireTimer = kHeldFireTimer;
        }
    }
    if (!playFrame(session)) {
        closePlay(session);
        emscripten_cancel_main_loop();
        return;
    }
    tellTouchButtons();
    if (!firstFrameShown) {
        firstFrameShown = true;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
}

}  // namespace

// The run as the page's tests see it, one line of JSON; valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vz_state() {
    static char line[1024];
    if (session.world == nullptr) return "{}";
    const World& w = *session.world;
    const InputFrame& in = session.last.input;
    int n = std::snprintf(line, sizeof line,
                          "{\"mode\":%d,\"chamber\":%d,\"integrity\":%d,\"inFlight\":%s,"
                          "\"round\":[%.2f,%.2f],\"body\":[%.2f,%.2f],\"mouse\":[%.2f,%.2f],"
                          "\"audio\":%s,\"vel\":[%.2f,%.2f],\"clock\":%.4f,\"focus\":%s,"
                          "\"move\":[%.3f,%.3f],\"device\":%d,\"reduceShake\":%s,"
                          "\"possessions\":%d,\"hosts\":[",
                          static_cast<int>(w.mode), w.chamber, w.integrity,
                          w.round.inFlight ? "true" : "false", w.round.pos.x, w.round.pos.y,
                          w.body.pos.x, w.body.pos.y, in.mouse.x, in.mouse.y,
                          w.audioReady ? "true" : "false", w.round.vel.x, w.round.vel.y, w.clock,
                          in.focusHeld ? "true" : "false", in.move.x, in.move.y,
                          static_cast<int>(session.clock.device), w.reduceShake ? "true" : "false",
                          w.possessions);
    // The Hosts still to take, where they stand.
    const char* comma = "";
    for (const Host& h : w.hosts) {
        if (!h.active || n >= static_cast<int>(sizeof line) - 40) continue;
        n += std::snprintf(line + n, sizeof line - n, "%s[%.1f,%.1f]", comma, h.pos.x, h.pos.y);
        comma = ",";
    }
    std::snprintf(line + n, sizeof line - n, "]}");
    return line;
}

// The page's tests: the Hosts hold their fire (1) or fire as in play (0).
extern "C" EMSCRIPTEN_KEEPALIVE void vz_hold_fire(int held) { hostsHoldFire = held != 0; }

int main() {
    if (!openPlay(session)) {
        EM_ASM({ if (Module.onNoGame) Module.onNoGame(); });
        return 1;
    }
    // 0 frames per second: one frame per animation frame, as the browser paces them.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

// VARNEK//ZOLT in a browser page: the page's animation frames drive the same
// play loop the desktop runs, one frame per call.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "game/play.h"

namespace {

PlaySession session;
bool firstFrameShown = false;

void frame() {
    if (!playFrame(session)) {
        closePlay(session);
        emscripten_cancel_main_loop();
        return;
    }
    if (!firstFrameShown) {
        firstFrameShown = true;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
}

}  // namespace

// The run as the page's tests see it, one line of JSON; valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vz_state() {
    static char line[384];
    if (session.world == nullptr) return "{}";
    const World& w = *session.world;
    const InputFrame& in = session.last.input;
    std::snprintf(line, sizeof line,
                  "{\"mode\":%d,\"chamber\":%d,\"integrity\":%d,\"inFlight\":%s,"
                  "\"round\":[%.2f,%.2f],\"body\":[%.2f,%.2f],\"mouse\":[%.2f,%.2f],"
                  "\"audio\":%s,\"vel\":[%.2f,%.2f],\"clock\":%.4f,\"focus\":%s,"
                  "\"move\":[%.3f,%.3f],\"device\":%d,\"reduceShake\":%s}",
                  static_cast<int>(w.mode), w.chamber, w.integrity,
                  w.round.inFlight ? "true" : "false", w.round.pos.x, w.round.pos.y, w.body.pos.x,
                  w.body.pos.y, in.mouse.x, in.mouse.y, w.audioReady ? "true" : "false",
                  w.round.vel.x, w.round.vel.y, w.clock, in.focusHeld ? "true" : "false",
                  in.move.x, in.move.y, static_cast<int>(session.clock.device),
                  w.reduceShake ? "true" : "false");
    return line;
}

int main() {
    if (!openPlay(session)) {
        EM_ASM({ if (Module.onNoGame) Module.onNoGame(); });
        return 1;
    }
    // 0 frames per second: one frame per animation frame, as the browser paces them.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

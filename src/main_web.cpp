// VARNEK//ZOLT in a browser page: the page's animation frames drive the same
// play loop the desktop runs, one frame per call.
//
// Every run is recorded in memory as the desktop's --record records it; the
// newest one that ended is kept until the next ends, and nothing is sent or
// stored. The end panels offer SHARE, which hands the page a link with that
// run in its fragment, and SAVE, which hands it the run's file, the very bytes
// --record writes; a page opened with such a link offers WATCH on the title,
// which plays the run back as --replay does, then a run of the player's own.
// A replay file dropped on the page or picked on the title is watched the
// same way, or refused with the reason a link would be.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/play.h"
#include "replay/replay_link.h"
#include "replay/replay_viewer.h"
#include "replay/run_recorder.h"
#include "game/watch_hand_over.h"
#include "input/touch_input.h"
#include "render/control_words.h"
#include "render/render.h"
#include "render/replay_line.h"

namespace {

PlaySession session;
bool firstFrameShown = false;
std::string buttonsShown;  // the page's touch buttons as last told
// The page's tests only (vz_hold_fire): the Hosts never come to fire, so a
// case that needs a run to last is not ended by a stray shot. Off in play.
bool hostsHoldFire = false;
constexpr float kHeldFireTimer = 1.0f;  // s: never reaches zero in a frame

constexpr int kShareKey = 67;  // C
constexpr int kSaveKey = 70;   // F: no key of play's
constexpr int kWatchKey = 86;  // V
constexpr Color kClearColor = {0, 0, 0, 255};

RunRecorder recorder;
Replay lastRun;        // the newest run that ended
bool haveRun = false;
std::string shareFragment;  // lastRun as a link's fragment, made when first asked
std::vector<unsigned char> saveBytes;  // lastRun as a file, made when first asked
ReplayLink link;       // what the page was opened with, or the file dropped or picked since
bool fileToWatch = false;  // a file just taken: watched from the next frame
ReplayViewer viewer;
bool watching = false;
bool watchAsked = false;  // the page's WATCH button
WatchHandOver handOver;
std::string offersShown;

bool runEnded(const World& world) {
    return world.mode == GameMode::Won || world.mode == GameMode::Lost;
}

void keepFinishedRun() {
    if (recorder.finished.empty()) return;
    lastRun = std::move(recorder.finished.back());
    recorder.finished.clear();
    haveRun = true;
    shareFragment.clear();
    saveBytes.clear();
}

const std::string& sharedFragment() {
    if (shareFragment.empty() && haveRun) shareFragment = replayLinkFragment(lastRun);
    return shareFragment;
}

// The page's SHARE and WATCH buttons, and whether the title is up (a
// refused link's message goes once a run starts). Told only when they change.
void tellOffers() {
    const World& world = *session.world;
    const bool share = !watching && haveRun && runEnded(world);
    const bool watch = !watching && link.state == ReplayLinkState::Offered && world.mode == GameMode::Title;
    char list[96];
    std::snprintf(list, sizeof list, "{\"share\":%s,\"watch\":%s,\"title\":%s}",
                  share ? "true" : "false", watch ? "true" : "false",
                  world.mode == GameMode::Title && !watching ? "true" : "false");
    if (offersShown == list) return;
    offersShown = list;
    EM_ASM({ if (Module.onOffers) Module.onOffers(UTF8ToString($0)); }, list);
}

const std::vector<unsigned char>& savedBytes() {
    if (saveBytes.empty() && haveRun) saveBytes = encodeReplay(lastRun);
    return saveBytes;
}

void save() {
    const std::vector<unsigned char>& bytes = savedBytes();
    EM_ASM({ if (Module.onSave) Module.onSave(HEAPU8.slice($0, $0 + $1)); }, bytes.data(), bytes.size());
}

void share() {
    EM_ASM({ if (Module.onShare) Module.onShare(UTF8ToString($0)); }, sharedFragment().c_str());
}

void drawWatching() {
    const InputDevice device = session.last.device;
    repaintBackdropIfCleared();
    BeginDrawing();
    ClearBackground(kClearColor);
    drawFrame(*session.world, viewerAlpha(viewer), viewer.last.mouse, viewer.last.focusHeld, device,
              usesPhoneLayout(device, GetTouchScreenScale()));
    drawReplayLine(viewer, device);
    EndDrawing();
}

void startWatching() {
    openViewer(viewer, link.replay, *session.world);
    watching = true;
    startHandOver(handOver);
}

// One frame of a replay: SPACE pauses, the arrows skip and step, ESC goes
// back to the title; at its end ENTER, a click or a tap plays on.
void watchFrame() {
    World& world = *session.world;
    const HandOverFrame now = sampleHandOver(handOver, viewer.ended);
    if (now.tapped) session.last.device = session.loop.device = InputDevice::Touch;
    if (IsKeyPressed(KEY_ESCAPE)) {
        watching = false;
        world.mode = GameMode::Title;
        return;
    }
    if (now.takeOver) {
        // A run of the player's own, recorded as any other.
        watching = false;
        takeOverFromReplay(session);
        return;
    }
    viewerFrame(viewer, sampleViewerKeys(world), GetFrameTime());
    drawWatching();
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
        const TouchLayout& layout = session.loop.touch.layout;
        for (const TouchButton& b : layout.buttons) {
            if (b.mode != world.mode) continue;
            char item[192];
            std::snprintf(item, sizeof item,
                          "%s{\"label\":\"%s\",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,"
                          "\"held\":%s}",
                          list.size() > 1 ? "," : "", touchButtonLabel(b, world),
                          (b.area.x - screen.x) * k, (b.area.y - screen.y) * k, b.area.width * k,
                          b.area.height * k, fingerWithRole(session.loop.touch, b.role) ? "true" : "false");
            list += item;
        }
    }
    list += "]";
    if (list == buttonsShown) return;
    buttonsShown = list;
    EM_ASM({ if (Module.onTouchButtons) Module.onTouchButtons(UTF8ToString($0)); }, list.c_str());
}

void frame() {
    if (watching) {
        if (WindowShouldClose()) return;
        watchFrame();
        tellOffers();
        return;
    }
    const World& before = *session.world;
    // The keys of this frame, read before the frame spends them.
    const bool shareNow = haveRun && runEnded(before) && IsKeyPressed(kShareKey);
    const bool saveNow = haveRun && runEnded(before) && IsKeyPressed(kSaveKey);
    const bool betweenRuns = before.mode == GameMode::Title || runEnded(before);
    const bool watchNow = link.state == ReplayLinkState::Offered &&
                          ((before.mode == GameMode::Title && (IsKeyPressed(kWatchKey) || watchAsked)) ||
                           (betweenRuns && fileToWatch));
    watchAsked = false;
    fileToWatch = false;
    if (shareNow) share();
    if (saveNow) save();
    if (watchNow) {
        startWatching();
        watchFrame();
        tellOffers();
        return;
    }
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
    keepFinishedRun();
    tellTouchButtons();
    tellOffers();
    if (!firstFrameShown) {
        firstFrameShown = true;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
}

// The replay the page was opened with, if any: one past the longest link
// read is enough to refuse it. A character outside ASCII is no replay's.
void readOpeningLink() {
    const int length = EM_ASM_INT({ return location.hash.length; });
    std::string fragment(std::min<size_t>(static_cast<size_t>(length), kReplayLinkMaxChars + 1), '\0');
    EM_ASM({
        var hash = location.hash;
        for (var i = 0; i < $1; ++i) {
            var c = hash.charCodeAt(i);
            HEAPU8[$0 + i] = c < 128 ? c : 255;
        }
    }, fragment.data(), fragment.size());
    link = readReplayLink(fragment.data(), fragment.size());
    session.offers.watch = link.state == ReplayLinkState::Offered;
    const std::string message = replayLinkMessage(link);
    if (!message.empty()) {
        EM_ASM({ if (Module.onReplayNote) Module.onReplayNote(UTF8ToString($0)); }, message.c_str());
    }
}

}  // namespace

// The run as the page's tests see it, one line of JSON; valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vz_state() {
    static char line[1536];
    if (session.world == nullptr) return "{}";
    const World& w = *session.world;
    const InputFrame& in = session.last.input;
    int n = std::snprintf(line, sizeof line,
                          "{\"mode\":%d,\"chamber\":%d,\"integrity\":%d,\"inFlight\":%s,"
                          "\"round\":[%.2f,%.2f],\"body\":[%.2f,%.2f],\"mouse\":[%.2f,%.2f],"
                          "\"audio\":%s,\"vel\":[%.2f,%.2f],\"clock\":%.4f,\"focus\":%s,"
                          "\"move\":[%.3f,%.3f],\"device\":%d,\"reduceShake\":%s,"
                          "\"possessions\":%d,\"shared\":%s,\"link\":%d,\"watching\":%s,"
                          "\"replay\":{\"step\":%u,\"steps\":%u,\"ended\":%s,\"checksum\":%u,"
                          "\"recorded\":%u,\"end\":%d},\"hosts\":[",
                          static_cast<int>(w.mode), w.chamber, w.integrity,
                          w.round.inFlight ? "true" : "false", w.round.pos.x, w.round.pos.y,
                          w.body.pos.x, w.body.pos.y, in.mouse.x, in.mouse.y,
                          w.audioReady ? "true" : "false", w.round.vel.x, w.round.vel.y, w.clock,
                          in.focusHeld ? "true" : "false", in.move.x, in.move.y,
                          static_cast<int>(session.loop.device), w.reduceShake ? "true" : "false",
                          w.possessions, haveRun ? "true" : "false", static_cast<int>(link.state),
                          watching ? "true" : "false", viewer.replay ? viewer.cursor.step : 0u,
                          viewer.replay ? viewer.total : 0u,
                          viewer.ended ? "true" : "false", worldChecksum(w),
                          viewer.replay ? viewer.replay->checksum : 0u,
                          viewer.replay ? static_cast<int>(viewer.replay->end) : 0);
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

// The page's SHARE button: the link's fragment for the newest ended run
// while an end panel offers it, else "". Made in the button's own click, so
// the page may copy it while the browser still counts the tap as the
// player's.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vz_share_fragment() {
    static const std::string none;
    if (watching || session.world == nullptr || !runEnded(*session.world)) return none.c_str();
    return sharedFragment().c_str();
}

// The page's SAVE button: the newest ended run's replay file goes to the
// page (Module.onSave) while an end panel offers it. Called in the button's
// own click, so the browser lets the page download it.
extern "C" EMSCRIPTEN_KEEPALIVE void vz_save() {
    if (!watching && session.world != nullptr && haveRun && runEnded(*session.world)) save();
}

// The largest replay file the page reads: one byte more tells it is too long.
extern "C" EMSCRIPTEN_KEEPALIVE int vz_replay_max_bytes() { return static_cast<int>(kReplayMaxBytes); }

// Room for a replay file of `size` bytes, which the page fills before
// vz_watch_file.
std::vector<unsigned char> fileBytes;
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* vz_file_room(int size) {
    fileBytes.assign(size < 0 ? 0 : static_cast<size_t>(size), 0);
    return fileBytes.data();
}

// The replay file dropped on the page or picked on the title, now in the
// room: 1 when it is watched from the next frame, 0 when refused (the page
// is told why, as for a link), -1 while a run is under way, which a file
// does not interrupt.
extern "C" EMSCRIPTEN_KEEPALIVE int vz_watch_file() {
    std::vector<unsigned char> bytes;
    bytes.swap(fileBytes);
    if (session.world == nullptr) return -1;
    const World& world = *session.world;
    if (!watching && world.mode != GameMode::Title && !runEnded(world)) return -1;
    Replay replay;
    const ReplayError error = decodeReplay(bytes.data(), bytes.size(), replay);
    if (error != ReplayError::None) {
        const std::string message = replayFileMessage(error);
        EM_ASM({ if (Module.onReplayNote) Module.onReplayNote(UTF8ToString($0)); }, message.c_str());
        return 0;
    }
    if (watching) {
        // The run watched now goes; the new one starts from the title.
        watching = false;
        session.world->mode = GameMode::Title;
    }
    link = ReplayLink{};
    link.state = ReplayLinkState::Offered;
    link.replay = std::move(replay);
    session.offers.watch = true;
    fileToWatch = true;
    EM_ASM({ if (Module.onReplayNote) Module.onReplayNote(""); });
    return 1;
}

// The page's WATCH button: watch the shared run from the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void vz_watch() { watchAsked = true; }

// The page's tests: the Hosts hold their fire (1) or fire as in play (0).
extern "C" EMSCRIPTEN_KEEPALIVE void vz_hold_fire(int held) { hostsHoldFire = held != 0; }

int main() {
    if (!openPlay(session)) {
        EM_ASM({ if (Module.onNoGame) Module.onNoGame(); });
        return 1;
    }
    session.loop.recorder = &recorder;
    session.offers.share = true;  // every run is recorded, so every end panel has one
    readOpeningLink();
    // 0 frames per second: one frame per animation frame, as the browser paces them.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

/*
 * Writes one centred line of replay status each frame from the viewer's state. A finished replay
 * gets a verdict, green or red, from comparing the world it reached with the recording; a running
 * one gets its position and length in seconds. Touch shortens both forms to what a tap can do.
 */
#include "render/replay_line.h"

#include <cctype>
#include <string>

#include "render/render.h"

namespace {

constexpr float kLineY = 700.0f;  // px: under the HUD's bottom row
constexpr float kLineSize = 12.0f;
constexpr float kLineSpacing = 2.0f;
constexpr Color kLineColor = {196, 204, 222, 255};
constexpr Color kMatchColor = {124, 255, 132, 255};
constexpr Color kDriftColor = {255, 74, 93, 255};

const char* endWord(RunEnd end) {
    switch (end) {
        case RunEnd::Won: return "WON";
        case RunEnd::Lost: return "LOST";
        default: return "RESTARTED";
    }
}

// Where the recording was made, when it was made on another platform.
std::string madeElsewhere(const Replay& replay) {
    // Empty on the same platform, so the verdict names a platform only when it differs from this
    // one.
    if (replay.platform == replayPlatform()) return "";
    std::string words = std::string(" BY ") + replayPlatformName(replay.platform);
    // toupper is undefined for negative values, hence the unsigned char cast.
    for (char& c : words) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return words;
}

}  // namespace

void drawReplayLine(const ReplayViewer& viewer, InputDevice device) {
    const bool touch = device == InputDevice::Touch;
    const uint32_t total = viewer.total;
    if (viewer.ended) {
        // Both pointers are followed unchecked, so an ended viewer must still hold its replay and
        // world.
        const bool same = replayEndMatches(*viewer.replay, *viewer.world);
        const char* next = touch ? "TAP TO PLAY" : "ENTER PLAY   ESC LEAVE";
        // The temporary string behind c_str() lives until this whole call ends, long enough for
        // the drawing.
        drawTextCentered(same ? TextFormat("REPLAY ENDED (%s): THE END STATE MATCHES THE RECORDING   %s",
                                           endWord(viewer.replay->end), next)
                              : TextFormat("REPLAY ENDED: THE END STATE DIFFERS FROM THE RECORDING%s   %s",
                                           madeElsewhere(*viewer.replay).c_str(), next),
                         kLineY, kLineSize, kLineSpacing, same ? kMatchColor : kDriftColor);
        return;
    }
    // Steps count 120 to the second: step 300 shows as 2.5.
    const float at = viewer.cursor.step / 120.0f, length = total / 120.0f;
    if (touch) {
        drawTextCentered(TextFormat("REPLAY  %5.1f / %5.1f S", at, length), kLineY, kLineSize,
                         kLineSpacing, kLineColor);
        return;
    }
    drawTextCentered(TextFormat("REPLAY  %5.1f / %5.1f S%s   SPACE %s   ARROWS %s   ESC LEAVE", at, length,
                                viewer.paused ? "  PAUSED" : "", viewer.paused ? "PLAY" : "PAUSE",
                                viewer.paused ? "STEP" : "SKIP 5 S"),
                     kLineY, kLineSize, kLineSpacing, kLineColor);
}

// The veil and lines of the pause and end panels. The last line names what
// works from here: on the end panels ENTER or a click starts a new run; on
// the pause panel they do nothing, so it names ESC and R instead.
#include "render/hud.h"

#include "render/centred_line.h"
#include "render/hud_text.h"
#include "render/palette.h"

namespace {
constexpr Color kVeil = {3, 5, 12, 205};

constexpr CentredLine kTitleLine = {248, 62, 4};
constexpr CentredLine kSubtitleLine = {335, 20, 3};
constexpr CentredLine kScoreLine = {390, 18, 2};
constexpr CentredLine kKeysLine = {492, 17, 2};

constexpr const char* kRunItBack = "PRESS ENTER OR CLICK TO RUN IT BACK";
constexpr const char* kPauseKeys = "ESC  RESUME     R  RESTART";
}  // namespace

void drawPanel(const World& world, const char* title, const char* subtitle, Color titleColor) {
    DrawRectangle(0, 0, 1280, 720, kVeil);
    drawCentredLine(title, kTitleLine, titleColor);
    drawCentredLine(subtitle, kSubtitleLine, kCounterGrey);
    drawCentredLine(panelScoreText(world.score, world.bestChain), kScoreLine, kQuietGrey);
    drawCentredLine(world.mode == GameMode::Paused ? kPauseKeys : kRunItBack, kKeysLine, kAmber);
}

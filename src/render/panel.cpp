// The veil and lines of the pause and end panels. The last line names what
// works from here on the device in use: on the end panels what starts a new
// run; on the pause panel that does nothing, so it names resume and restart
// instead (on a touch screen their buttons stand there).
#include "render/hud.h"

#include "render/centred_line.h"
#include "render/control_words.h"
#include "render/hud_text.h"
#include "render/palette.h"

namespace {
constexpr Color kVeil = {3, 5, 12, 205};

constexpr CentredLine kTitleLine = {248, 62, 4};
constexpr CentredLine kSubtitleLine = {335, 20, 3};
constexpr CentredLine kScoreLine = {390, 18, 2};
constexpr CentredLine kKeysLine = {492, 17, 2};
}  // namespace

void drawPanel(const World& world, InputDevice device, const char* title, const char* subtitle,
               Color titleColor) {
    DrawRectangle(0, 0, 1280, 720, kVeil);
    drawCentredLine(title, kTitleLine, titleColor);
    drawCentredLine(subtitle, kSubtitleLine, kCounterGrey);
    drawCentredLine(panelScoreText(world.score, world.bestChain), kScoreLine, kQuietGrey);
    const ControlWords& words = controlWords(device);
    const char* keys = world.mode == GameMode::Paused ? words.pauseKeys : words.runItBack;
    if (keys != nullptr) drawCentredLine(keys, kKeysLine, kAmber);
}

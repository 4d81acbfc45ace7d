// The veil and lines of the pause and end panels. The last line names what
// works from here on the device in use: on the end panels what starts a new
// run; on the pause panel that does nothing, so it names resume and restart
// instead (on a touch screen their buttons stand there).
#include "render/render.h"

#include "render/centred_line.h"
#include "render/control_words.h"
#include "render/hud_text.h"
#include "render/palette.h"

namespace {
constexpr Color kVeil = {3, 5, 12, 205};

struct PanelLines {
    CentredLine title, subtitle, score, keys, share;
};

constexpr PanelLines kDesktopLines = {{248, 62, 4}, {335, 20, 3}, {390, 18, 2}, {492, 17, 2},
                                      {530, 17, 2}};
// The phone's lines end above the buttons' row (a fingertip tall from 462).
constexpr PanelLines kPhoneLines = {{228, 62, 4}, {316, 24, 3}, {376, 24, 2}, {492, 24, 2},
                                    {536, 24, 2}};
}  // namespace

void drawPanel(const World& world, InputDevice device, const char* title, const char* subtitle,
               Color titleColor, bool phone, PageOffers offers) {
    const PanelLines& at = phone ? kPhoneLines : kDesktopLines;
    DrawScreenVeil(kVeil);
    drawCentredLine(title, at.title, titleColor);
    drawCentredLine(subtitle, at.subtitle, kCounterGrey);
    drawCentredLine(panelScoreText(world.score, world.bestChain), at.score, kQuietGrey);
    const ControlWords& words = controlWords(device);
    const char* keys = world.mode == GameMode::Paused ? words.pauseKeys : words.runItBack;
    if (keys != nullptr) drawCentredLine(keys, at.keys, kAmber);
    const bool ended = world.mode == GameMode::Won || world.mode == GameMode::Lost;
    if (ended && offers.share && words.share != nullptr) drawCentredLine(words.share, at.share, kCyan);
}

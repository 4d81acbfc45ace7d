// The phone layout's text, read from the drawn picture: every line of the
// HUD, the panels, the banners and the title stands at least 16 px of
// capitals (8.7 CSS px on a 844 x 390 phone, which shows the picture at
// 0.54), each text apart from its neighbours, where the desktop's smallest
// lines are 10 px; and the layout is the phone's only while touch is in use
// on a picture drawn small.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "canvas.h"
#include "render/render.h"

namespace {

constexpr int kMinCapPx = 16;    // 8 CSS px at 0.54 of full size, rounded up
// A gap this wide ends a text: inside one, three spaces beside a slash's
// blank columns leave at most 40 px of hard-edged text; texts side by side
// stand 60 px or more apart.
constexpr int kTextApartPx = 48;

// Text ink: bright enough to read, and not the integrity pips' red (nor
// their smoothed edges).
bool ink(Color c) {
    const bool pip = c.r > 2 * c.g;
    return !pip && (c.r > 70 || c.g > 70 || c.b > 70);
}

struct Span {
    int from, to;  // [from, to)
};

// Runs of rows (or columns) with ink, joined across gaps narrower than `gap`.
std::vector<Span> runs(const std::vector<bool>& lit, int gap) {
    std::vector<Span> out;
    for (int i = 0; i < int(lit.size()); ++i) {
        if (!lit[i]) continue;
        if (!out.empty() && i - out.back().to < gap) {
            out.back().to = i + 1;
        } else {
            out.push_back({i, i + 1});
        }
    }
    return out;
}

// The lines of text in the box, each as the texts side by side in it.
std::vector<std::vector<Span>> textLines(const Pixels& p, int x0, int y0, int x1, int y1,
                                         std::vector<Span>* rows) {
    std::vector<bool> litRows(y1 - y0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1 && !litRows[y - y0]; ++x) litRows[y - y0] = ink(p.at(x, y));
    }
    *rows = runs(litRows, 3);
    std::vector<std::vector<Span>> lines;
    for (const Span& r : *rows) {
        std::vector<bool> litCols(x1 - x0);
        for (int x = x0; x < x1; ++x) {
            for (int y = y0 + r.from; y < y0 + r.to && !litCols[x - x0]; ++y) litCols[x - x0] = ink(p.at(x, y));
        }
        lines.push_back(runs(litCols, kTextApartPx));
    }
    return lines;
}

struct PhoneCase {
    const char* name;
    std::function<void()> draw;
    int box[4];                 // x0, y0, x1, y1
    std::vector<int> texts;     // texts side by side on each line, top to bottom
};

World playing(bool inFlight) {
    World w = quietWorld();
    w.introTimer = 0.0f;
    if (inFlight) {
        w.round.inFlight = true;
        w.round.pos = {640.0f, 380.0f};
        w.round.life = 1.0f;
        w.round.banks = 1;
    }
    return w;
}

TEST(PhoneLayout, EveryLineStandsSixteenPixelsOfCapitalsApartFromTheOthers) {
    static World housed = playing(false), flying = playing(true), paused = playing(false),
                 title = playing(false), banner = playing(false);
    paused.mode = GameMode::Paused;
    title.mode = GameMode::Title;
    banner.introTimer = 1.0f;
    // (the boxes keep clear of the arena's frame and the parked body)
    const PhoneCase cases[] = {
        // INTEGRITY | HOST NEEDLE | CHAIN x0 | TAP LAUNCH
        {"the HUD's band under the arena", [] { drawHud(housed, InputDevice::Touch, true); },
         {0, 656, 1280, 720}, {4}},
        // VARNEK//ZOLT | CHAMBER 01 / 06 | SCORE; then ORVANTIS
        {"the HUD's band above the arena", [] { drawHud(housed, InputDevice::Touch, true); },
         {0, 0, 1280, 88}, {3, 1}},
        {"the bank count in flight", [] { drawHud(flying, InputDevice::Touch, true); },
         {850, 70, 1280, 108}, {1}},
        {"the prompt in flight", [] { drawHud(flying, InputDevice::Touch, true); },
         {840, 656, 1280, 720}, {1}},
        // THE ROUND IS WAITING; SCORE 0000000 | BEST CHAIN x0
        {"the pause panel", [] { drawPanel(paused, InputDevice::Touch, "PAUSED", "THE ROUND IS WAITING",
                                           {80, 240, 255, 255}, true); },
         {0, 305, 1280, 450}, {1, 2}},
        // FIRE > STEER ...; TAP TO CHAMBER; the controls line
        {"the title's lines under the orbit", [] { drawTitleScreen(title, InputDevice::Touch, true); },
         {70, 405, 1210, 645}, {1, 1, 1}},
        {"the chamber banner's motto", [] { drawFrame(banner, 0.0f, {640, 360}, false,
                                                      InputDevice::Touch, true); },
         {250, 355, 1030, 400}, {1}},
    };
    for (const PhoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Pixels p = renderToPixels(c.draw);
        std::vector<Span> rows;
        const auto lines = textLines(p, c.box[0], c.box[1], c.box[2], c.box[3], &rows);
        ASSERT_EQ(lines.size(), c.texts.size()) << "lines of text, or lines run together";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_GE(rows[i].to - rows[i].from, kMinCapPx) << "line " << i;
            EXPECT_EQ(int(lines[i].size()), c.texts[i]) << "texts apart on line " << i;
        }
    }
}

// The desktop's smallest HUD line, read the same way, is what the phone
// layout grows: the measure tells them apart.
TEST(PhoneLayout, TheDesktopsSmallLinesAreUnderIt) {
    static World housed = playing(false);
    const Pixels p = renderToPixels([] { drawHud(housed, InputDevice::Touch, false); });
    std::vector<Span> rows;
    textLines(p, 0, 656, 960, 720, &rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows[0].to - rows[0].from, kMinCapPx);
}

struct LayoutChoice {
    InputDevice device;
    float unitsPerPixel;
    bool phone;
};

TEST(PhoneLayout, OnlyTouchOnASmallPictureUsesIt) {
    const LayoutChoice choices[] = {
        {InputDevice::Touch, 0.54f, true},          // 844 x 390
        {InputDevice::Touch, 0.3f, true},           // upright
        {InputDevice::Touch, 1.0f, false},          // 1280 x 720
        {InputDevice::Touch, 0.0f, false},          // no screen measured
        {InputDevice::KeyboardMouse, 0.54f, false}, // a small window with a mouse
        {InputDevice::Controller, 0.4f, false},
    };
    for (const LayoutChoice& c : choices) {
        EXPECT_EQ(usesPhoneLayout(c.device, c.unitsPerPixel), c.phone)
            << int(c.device) << " at " << c.unitsPerPixel;
    }
}

}  // namespace

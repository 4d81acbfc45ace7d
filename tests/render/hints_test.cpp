// The hints name the device used last: the HUD's prompt drawn for each device
// matches that device's words drawn on their own, the keyboard and mouse keep
// their words exactly, and the fingers' marks show only while touch is in use in play.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas.h"
#include "render/control_words.h"
#include "render/render.h"
#include "render/touch_draw.h"

namespace {

// Walks small case tables and checks each device's hints in two ways: as strings from
// controlWords, and as pixels captured by renderToPixels. The HUD prompt is compared with the same
// words drawn alone, so these constants have to equal the place, size, spacing and grey that
// drawHud uses. The touch test asks only whether anything was drawn at all. Each drawing case
// starts from a fresh quietWorld, so no case sees another's changes.
constexpr Vector2 kPromptAt = {975.0f, 674.0f};
constexpr float kPromptSize = 14.0f, kPromptSpacing = 2.0f;
constexpr Color kPromptGrey = {116, 137, 164, 255};
constexpr int kPromptBox[4] = {960, 660, 1280, 700};  // x0, y0, x1, y1

struct HudCase {
    InputDevice device;
    const char* launch;
    const char* focus;
};

const HudCase kHudCases[] = {
    {InputDevice::KeyboardMouse, "LMB / SPACE  LAUNCH", "RMB  FOCUS TIME"},
    {InputDevice::Controller, "RT / A  LAUNCH", "LT  FOCUS TIME"},
    {InputDevice::Touch, "TAP  LAUNCH", "HOLD  FOCUS"},
};

// Compares red, green and blue exactly and ignores alpha; the box's right and bottom edges are
// excluded, so kPromptBox covers x 960 to 1279 and y 660 to 699.
bool samePixels(const Pixels& a, const Pixels& b, const int box[4]) {
    for (int y = box[1]; y < box[3]; ++y) {
        for (int x = box[0]; x < box[2]; ++x) {
            const Color p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
        }
    }
    return true;
}

TEST(Hints, TheHudPromptNamesTheDeviceInUse) {
    for (const HudCase& c : kHudCases) {
        SCOPED_TRACE(c.launch);
        World world = quietWorld();
        // Pinning the strings first means the picture drawn from c.launch below stands for the
        // table's own words; the focus words are checked only here, not in pixels.
        EXPECT_STREQ(controlWords(c.device).launchPrompt, c.launch);
        EXPECT_STREQ(controlWords(c.device).focusPrompt, c.focus);
        const Pixels hud = renderToPixels([&] { drawHud(world, c.device); });
        const Pixels alone = renderToPixels([&] {
            DrawTextEx(GetFontDefault(), c.launch, kPromptAt, kPromptSize, kPromptSpacing,
                       kPromptGrey);
        });
        // Two blank boxes would also compare equal, so some ink must be found first; the prompt
        // grey's red of 116 clears the threshold of 60.
        EXPECT_TRUE(anyPixel(hud, kPromptBox[0], kPromptBox[1], kPromptBox[2], kPromptBox[3],
                             [](Color p) { return p.r > 60; }));
        EXPECT_TRUE(samePixels(hud, alone, kPromptBox)) << "the prompt drawn is the device's";
    }
}

// The words a device's hints must never use, because they belong to another.
struct WordsCase {
    InputDevice device;
    const char* foreign[6];
};

const WordsCase kWordsCases[] = {
    {InputDevice::Controller, {"LMB", "RMB", "CLICK", "ENTER", "ESC", "WASD"}},
    {InputDevice::Touch, {"LMB", "RMB", "CLICK", "ENTER", "ESC", "START"}},
};

TEST(Hints, NoDeviceNamesAnothersControls) {
    for (const WordsCase& c : kWordsCases) {
        const ControlWords& w = controlWords(c.device);
        const char* lines[] = {w.launchPrompt, w.focusPrompt, w.startPrompt,
                               w.controls,     w.runItBack,   w.pauseKeys};
        for (const char* line : lines) {
            // A null line has nothing to check, and passing it to strstr would be undefined.
            if (line == nullptr) continue;
            for (const char* word : c.foreign) {
                // strstr also finds a word inside a longer one, so RESCUE would fail for ESC.
                EXPECT_EQ(std::strstr(line, word), nullptr) << '"' << line << "\" says " << word;
            }
        }
    }
}

TEST(Hints, TheKeyboardAndMouseKeepTheirWords) {
    const ControlWords& w = controlWords(InputDevice::KeyboardMouse);
    EXPECT_STREQ(w.startPrompt, "CLICK OR PRESS ENTER TO CHAMBER");
    EXPECT_STREQ(w.controls, "WASD MOVE   //   MOUSE AIM   //   RMB FOCUS   //   F1 REDUCE SHAKE");
    EXPECT_STREQ(w.runItBack, "PRESS ENTER OR CLICK TO RUN IT BACK");
    EXPECT_STREQ(w.pauseKeys, "ESC  RESUME     R  RESTART");
}

// (device, mode, whether the stick under a held thumb is drawn)
struct TouchDrawCase {
    InputDevice device;
    GameMode mode;
    bool drawn;
};

// Rows two to four each change only the mode or only the device from the first, so each condition
// is shown to matter by itself.
const TouchDrawCase kTouchDrawCases[] = {
    {InputDevice::Touch, GameMode::Playing, true},
    {InputDevice::Touch, GameMode::Paused, false},
    {InputDevice::Touch, GameMode::Title, false},
    {InputDevice::KeyboardMouse, GameMode::Playing, false},
    {InputDevice::Controller, GameMode::Paused, false},
};

TEST(Hints, TouchMarksShowOnlyWhileTouchIsInUseInPlay) {
    for (const TouchDrawCase& c : kTouchDrawCases) {
        SCOPED_TRACE(testing::Message() << "device " << int(c.device) << ", mode " << int(c.mode));
        World world = quietWorld();
        world.mode = c.mode;
        TouchMemory thumb = {};
        // Every row gets this same finger, so a blank picture can't come from having no touch to
        // draw.
        thumb.fingers[thumb.count++] = Finger{1, TouchRole::Stick, {220, 480}, {260, 480}, 1.0f};
        const Pixels pixels = renderToPixels([&] { drawTouchControls(world, c.device, thumb); });
        EXPECT_EQ(anyPixel(pixels, 0, 0, 1280, 720, [](Color p) { return p.r + p.g + p.b > 0; }),
                  c.drawn);
    }
}

}  // namespace

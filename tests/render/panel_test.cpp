// The pause and end panels: the veil dims what lies under it, and the last
// line names the keys that work in that mode, centred.
#include <gtest/gtest.h>

#include "canvas.h"
#include "render/render.h"

namespace {
// Draws a panel and reads the picture back. The veil is checked by the blended colour of one
// pixel, and the keys line by where its leftmost amber pixel falls, compared with a centred line
// of the expected words. That second check depends on the line's width, not on its letters.
constexpr Color kUnder = {245, 245, 245, 255};

bool isAmber(Color c) { return c.r > 150 && c.g > 100 && c.b < 110; }

// Scans column by column, so the first hit is the leftmost; y1 is excluded and -1 means no pixel
// passed.
int leftmostInRows(const Pixels& pixels, int y0, int y1, bool (*test)(Color)) {
    for (int x = 0; x < pixels.width; ++x) {
        for (int y = y0; y < y1; ++y) {
            if (test(pixels.at(x, y))) return x;
        }
    }
    return -1;
}

struct KeysCase {
    GameMode mode;
    const char* keysLine;
};
const KeysCase kKeysCases[] = {
    {GameMode::Paused, "ESC  RESUME     R  RESTART"},
    {GameMode::Won, "PRESS ENTER OR CLICK TO RUN IT BACK"},
    {GameMode::Lost, "PRESS ENTER OR CLICK TO RUN IT BACK"},
};
}  // namespace

TEST(Panel, VeilDimsWhatIsUnderIt) {
    World world = quietWorld();
    world.mode = GameMode::Paused;
    const Pixels pixels = renderToPixels([&] {
        DrawRectangle(0, 0, 1280, 720, kUnder);
        drawPanel(world, InputDevice::KeyboardMouse, "PAUSED", "THE ROUND IS WAITING", {80, 240, 255, 255});
    });
    // (245, 245, 245) under (3, 5, 12) at 205/255.
    const Color c = pixels.at(100, 600);
    // For red, 245 x 50/255 + 3 x 205/255 is about 48 + 2.4, or 50.
    EXPECT_NEAR(c.r, 50, 3);
    EXPECT_NEAR(c.g, 52, 3);
    EXPECT_NEAR(c.b, 58, 3);
}

TEST(Panel, KeysLineNamesWhatWorksInTheMode) {
    for (const KeysCase& c : kKeysCases) {
        SCOPED_TRACE(c.keysLine);
        World world = quietWorld();
        world.mode = c.mode;
        const Pixels pixels =
            renderToPixels([&] { drawPanel(world, InputDevice::KeyboardMouse, "TITLE", "SUBTITLE", {80, 240, 255, 255}); });
        const float width = MeasureTextEx(GetFontDefault(), c.keysLine, 17.0f, 2.0f).x;
        // The accent colour passed above has a red of 80, so isAmber can't mistake it for the keys
        // line.
        const int left = leftmostInRows(pixels, 492, 492 + 17, isAmber);
        EXPECT_NEAR(left, 640.0f - width * 0.5f, 2.0f);
    }
}

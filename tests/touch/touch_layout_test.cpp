// The touch buttons laid out on the screens players hold: every button a
// fingertip's size each way, on the screen, clear of the other buttons of
// its mode and of the arena where the screen has room beside the picture,
// and the finger that lands on one takes its role.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/frame.h"
#include "input/touch_input.h"

namespace {

constexpr float kFingertipCss = 48.0f - 1e-3f;  // the common guideline for a touch target

// The screen of a page of that many CSS pixels, the picture fitted inside.
TouchScreen screenOf(float cssWidth, float cssHeight) {
    const float k = std::min(cssWidth / 1280.0f, cssHeight / 720.0f);
    const float w = cssWidth / k, h = cssHeight / k;
    return TouchScreen{{-0.5f * (w - 1280.0f), -0.5f * (h - 720.0f), w, h}, k};
}

bool overlap(Rectangle a, Rectangle b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool inside(Rectangle inner, Rectangle outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

Vector2 centreOf(Rectangle r) { return {r.x + 0.5f * r.width, r.y + 0.5f * r.height}; }

struct PhoneCase {
    const char* name;
    float width, height;  // CSS px
    bool roomOutside;     // bars round the picture wide enough for a fingertip
};

const PhoneCase kPhones[] = {
    {"wide phone held sideways", 844.0f, 390.0f, true},
    {"16:9 phone held sideways", 640.0f, 360.0f, false},
    {"phone held upright", 390.0f, 844.0f, true},
    {"small phone held sideways", 568.0f, 320.0f, false},
    {"tablet held upright", 768.0f, 1024.0f, true},
};

TEST(TouchLayout, EveryButtonIsAFingertipOnTheScreenAndClearOfTheOthers) {
    for (const PhoneCase& c : kPhones) {
        SCOPED_TRACE(c.name);
        const TouchScreen screen = screenOf(c.width, c.height);
        const TouchLayout layout = layoutTouchButtons(screen);
        for (int i = 0; i < kTouchButtonCount; ++i) {
            const TouchButton& b = layout.buttons[i];
            SCOPED_TRACE(b.label);
            EXPECT_GE(b.area.width * screen.unitsPerPixel, kFingertipCss);
            EXPECT_GE(b.area.height * screen.unitsPerPixel, kFingertipCss);
            EXPECT_TRUE(inside(b.area, screen.area)) << "off the screen";
            for (int j = i + 1; j < kTouchButtonCount; ++j) {
                if (layout.buttons[j].mode == b.mode) {
                    EXPECT_FALSE(overlap(b.area, layout.buttons[j].area)) << layout.buttons[j].label;
                }
            }
        }
    }
}

// Where the screen has room beside the picture, play's buttons stand in it
// and hide nothing of the arena; without, FOCUS takes the arena's corner
// only, a small share of it.
TEST(TouchLayout, PlaysButtonsUseTheBarsAndHideLittleOfTheArena) {
    for (const PhoneCase& c : kPhones) {
        SCOPED_TRACE(c.name);
        const TouchLayout layout = layoutTouchButtons(screenOf(c.width, c.height));
        for (const TouchButton& b : layout.buttons) {
            if (b.mode != GameMode::Playing) continue;
            SCOPED_TRACE(b.label);
            const Rectangle picture = {0.0f, 0.0f, 1280.0f, 720.0f};
            EXPECT_EQ(overlap(b.area, picture), !c.roomOutside);
            if (!overlap(b.area, kArena)) continue;
            EXPECT_EQ(b.role, TouchRole::Focus);
            const float w = std::min(b.area.x + b.area.width, kArena.x + kArena.width) -
                            std::max(b.area.x, kArena.x);
            const float h = std::min(b.area.y + b.area.height, kArena.y + kArena.height) -
                            std::max(b.area.y, kArena.y);
            EXPECT_LT(w * h, 0.01f * kArena.width * kArena.height);
        }
    }
}

// The picture at its own size (a computer, the tests without a screen)
// keeps the buttons where they always stood.
TEST(TouchLayout, AtItsOwnSizeThePictureKeepsItsButtons) {
    for (TouchScreen screen : {TouchScreen{}, screenOf(1280.0f, 720.0f)}) {
        const TouchLayout layout = layoutTouchButtons(screen);
        const Rectangle want[] = {{1212.0f, 28.0f, 60.0f, 60.0f},
                                  {1124.0f, 655.0f, 148.0f, 62.0f},
                                  {385.0f, 462.0f, 160.0f, 62.0f},
                                  {560.0f, 462.0f, 160.0f, 62.0f},
                                  {735.0f, 462.0f, 160.0f, 62.0f}};
        for (int i = 0; i < kTouchButtonCount; ++i) {
            const Rectangle& got = layout.buttons[i].area;
            EXPECT_EQ(got.x, want[i].x);
            EXPECT_EQ(got.y, want[i].y);
            EXPECT_EQ(got.width, want[i].width);
            EXPECT_EQ(got.height, want[i].height);
        }
    }
}

// A finger landing on a button's centre, wherever the screen put it, takes
// the button's role; the frame's keys carry the screen it was laid out for.
TEST(TouchLayout, AFingerOnAButtonTakesItsRoleWhereverTheScreenPutIt) {
    for (const PhoneCase& c : kPhones) {
        SCOPED_TRACE(c.name);
        const TouchScreen screen = screenOf(c.width, c.height);
        const TouchLayout layout = layoutTouchButtons(screen);
        for (const TouchButton& b : layout.buttons) {
            SCOPED_TRACE(b.label);
            static World world;
            initWorld(world);
            startRun(world);
            world.mode = b.mode;
            world.introTimer = 0.0f;
            TouchMemory memory = {};
            FrameKeys keys = {};
            keys.touch.screen = screen;
            keys.touch.points[keys.touch.count++] = TouchPoint{1, centreOf(b.area), false};
            Actions actions = {};
            addTouchActions(actions, keys.touch, world, b.mode, memory, 1.0f / 60.0f);
            ASSERT_EQ(memory.count, 1);
            EXPECT_EQ(memory.fingers[0].role, b.role);
        }
    }
}

}  // namespace

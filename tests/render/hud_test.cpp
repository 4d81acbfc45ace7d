// Gauges of the HUD read back as pixels: the integrity pips and the flight bar.
#include <gtest/gtest.h>

#include "canvas.h"
#include "render/render.h"

namespace {
// Draws the HUD for a world set up by hand and samples a few pixels whose colour gives each
// gauge's state away. A pip is read at its centre; the flight bar is read at both ends of its fill
// and on the track behind it. The positions and colours here repeat the HUD's own layout, so
// moving or recolouring a gauge means changing them too.
constexpr Color kFilledPip = {255, 74, 93, 255};
constexpr Color kSpentPip = {55, 42, 58, 255};
constexpr Color kTrack = {25, 30, 47, 255};
constexpr int kPipCentreX[3] = {167, 196, 225};
constexpr int kPipCentreY = 681;
constexpr int kBarLeft = 438, kBarRow = 94;

// Allows each channel to be off by 2 and leaves alpha unchecked.
void expectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
}

struct PipCase {
    int integrity;
    bool filled[3];
};
const PipCase kPipCases[] = {
    {3, {true, true, true}},
    {2, {true, true, false}},
    {1, {true, false, false}},
    {0, {false, false, false}},
};

struct BarCase {
    float lifeShare;  // of NEEDLE's flight time
    int width;        // px of fill
};
// Fill is the share of 404 px, held between 0 and 404: 0.5 gives 202, 3.0 stops at 404 and -0.2 at
// 0.
const BarCase kBarCases[] = {
    {1.0f, 404},
    {3.0f, 404},  // lengthened by armour bounces: still full
    {0.5f, 202},
    {0.0f, 0},
    {-0.2f, 0},
};
}  // namespace

TEST(Hud, IntegrityPipsFillFromTheLeft) {
    for (const PipCase& c : kPipCases) {
        World world = quietWorld();
        world.integrity = c.integrity;
        const Pixels pixels = renderToPixels([&] { drawHud(world, InputDevice::KeyboardMouse); });
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "integrity " << c.integrity << ", pip " << i);
            expectColor(pixels.at(kPipCentreX[i], kPipCentreY), c.filled[i] ? kFilledPip : kSpentPip,
                        "pip");
        }
    }
}

// The bar measures the Round's weapon's flight time but wears the colour of
// the body that fired.
TEST(Hud, FlightBarShowsTheShareOfFlightLeft) {
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(testing::Message() << "life share " << c.lifeShare);
        World world = quietWorld();
        world.body.weapon = HOOK;
        world.round.inFlight = true;
        world.round.weapon = NEEDLE;
        world.round.life = kWeapons[NEEDLE].flightTime * c.lifeShare;
        const Pixels pixels = renderToPixels([&] { drawHud(world, InputDevice::KeyboardMouse); });
        if (c.width > 0) {
            expectColor(pixels.at(kBarLeft, kBarRow), kWeapons[HOOK].color, "fill start");
            expectColor(pixels.at(kBarLeft + c.width - 1, kBarRow), kWeapons[HOOK].color,
                        "fill end");
        }
        // A full bar has no track left to sample, as 438 + 404 is already past its last column,
        // 841; at half, the fill ends at 639 and the track starts at 640.
        if (c.width < 404) {
            expectColor(pixels.at(kBarLeft + c.width, kBarRow), kTrack, "track after the fill");
            expectColor(pixels.at(kBarLeft + 403, kBarRow), kTrack, "track end");
        }
    }
}

TEST(Hud, FlightBarIsAbsentWhileTheRoundIsHoused) {
    World world = quietWorld();
    // Life is left above zero so that the bar's absence must come from the Round not being in
    // flight, not from an empty fill.
    world.round.life = 1.0f;
    const Pixels pixels = renderToPixels([&] { drawHud(world, InputDevice::KeyboardMouse); });
    expectColor(pixels.at(kBarLeft + 100, kBarRow), {0, 0, 0, 255}, "no bar");
}

// The title screen: backdrop, an orbit of weapon-coloured dots and the title
// lines. Its clock runs in real time, so it animates with nothing simulated.
#include <cmath>

#include "game/vector_math.h"
#include "render/centred_line.h"
#include "render/control_words.h"
#include "render/palette.h"
#include "render/render.h"

namespace {
constexpr int kOrbitDots = 18;
constexpr float kOrbitSpin = 0.9f;          // rad/s
constexpr float kOrbitRadius = 175.0f;      // px
constexpr float kOrbitLobeDepth = 18.0f;    // px, three lobes per turn
constexpr float kOrbitFlatten = 0.38f;      // vertical squash
constexpr Vector2 kOrbitCentre = {640.0f, 320.0f};
constexpr float kOrbitAlpha = 0.65f;

// Which line of the device's control words a title line shows, if any.
enum class Words { None, Start, Controls };

struct TitleLine {
    const char* text;  // unless the line is one of the control words
    Words words;
    CentredLine place;
    CentredLine phonePlace;  // in the phone layout
    Color color;
    Color phoneColor;  // in the phone layout: 4.5:1 or more against the backdrop
    bool breathes;  // alpha swings with the clock
};

constexpr Color kControlsGrey = {78, 96, 122, 255};
constexpr TitleLine kTitleLines[] = {
    {"VARNEK", Words::None, {196, 88, 5}, {170, 88, 5}, kInkWhite, kInkWhite, false},
    {"// ZOLT", Words::None, {278, 88, 5}, {252, 88, 5}, kCyan, kCyan, false},
    {"ORVANTIS.", Words::None, {395, 22, 5}, {366, 26, 5}, kCounterGrey, kCounterGrey, false},
    {"FIRE  >  STEER  >  RICOCHET  >  POSSESS", Words::None, {437, 16, 3}, {420, 24, 3},
     kQuietGrey, kQuietGrey, false},
    {nullptr, Words::Start, {520, 18, 2}, {505, 28, 2}, kAmber, kAmber, true},
    {nullptr, Words::Controls, {614, 14, 2}, {606, 24, 2}, kControlsGrey, kQuietGrey, false},
};
constexpr float kBreathRate = 4.0f;  // rad/s
constexpr float kBreathMid = 0.55f, kBreathSwing = 0.45f;
// The phone's start line breathes less: never dimmer than 4.5:1.
constexpr float kPhoneBreathMid = 0.85f, kPhoneBreathSwing = 0.15f;

void drawOrbit(float t) {
    const float twoPi = 6.28318531f;
    for (int i = 0; i < kOrbitDots; ++i) {
        const float theta = twoPi * float(i) / float(kOrbitDots) + kOrbitSpin * t;
        const float r = kOrbitRadius + kOrbitLobeDepth * std::sin(3.0f * theta);
        const Vector2 centre = {kOrbitCentre.x + r * std::cos(theta),
                                kOrbitCentre.y + kOrbitFlatten * r * std::sin(theta)};
        DrawCircleV(centre, float(2 + i % 3), Fade(weaponColor(i % kWeaponCount), kOrbitAlpha));
    }
}
}  // namespace

// Between the start prompt and the controls line.
constexpr CentredLine kWatchLine = {566, 16, 2};
constexpr CentredLine kPhoneWatchLine = {556, 24, 2};

void drawTitleScreen(const World& world, InputDevice device, bool phone, PageOffers offers) {
    const float t = world.clock;
    drawBackdrop(world);
    drawOrbit(t);
    const float wave = std::sin(kBreathRate * t);
    const float breath = phone ? kPhoneBreathMid + kPhoneBreathSwing * wave
                               : kBreathMid + kBreathSwing * wave;
    const ControlWords& words = controlWords(device);
    for (const TitleLine& line : kTitleLines) {
        const Color base = phone ? line.phoneColor : line.color;
        const Color color = line.breathes ? Fade(base, breath) : base;
        const char* text = line.words == Words::Start      ? words.startPrompt
                           : line.words == Words::Controls ? words.controls
                                                           : line.text;
        drawCentredLine(text, phone ? line.phonePlace : line.place, color);
    }
    if (offers.watch && words.watch != nullptr) {
        drawCentredLine(words.watch, phone ? kPhoneWatchLine : kWatchLine, kCyan);
    }
}

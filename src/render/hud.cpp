// The heads-up display of a run, in the bands above and below the arena.
// It is drawn after the camera ends, so it never shakes. The weapon name,
// the prompt in flight, the bar's fill and the bank count take the colour of
// the body that fired, not of the Round.
#include "render/render.h"

#include "game/vector_math.h"
#include "render/control_words.h"
#include "render/hud_text.h"
#include "render/palette.h"

namespace {
struct TextStyle {
    Vector2 pos;  // top-left corner, px
    float size;
    float spacing;
};

struct HudLayout {
    TextStyle gameTitle, tagline, chamberCounter, scoreCounter;
    TextStyle integrityLabel, hostLabel, weaponName, chainCounter, prompt, banksLeft;
    Vector2 firstPip;  // px
};

constexpr HudLayout kDesktopHud = {
    {{58, 25}, 28, 2},  {{60, 58}, 13, 2},  {{516, 31}, 21, 2}, {{1000, 31}, 20, 2},
    {{58, 674}, 14, 2}, {{342, 674}, 14, 2}, {{398, 670}, 20, 2}, {{650, 671}, 18, 2},
    {{975, 674}, 14, 2}, {{850, 85}, 13, 1}, {156, 675},
};

// Every line at kPhoneTextSize or more; the score and the prompt keep clear
// of II and FOCUS where those stand inside the picture.
constexpr HudLayout kPhoneHud = {
    {{58, 14}, 30, 2},  {{60, 50}, 24, 2},  {{470, 24}, 24, 2}, {{860, 24}, 24, 2},
    {{58, 674}, 24, 2}, {{316, 674}, 24, 2}, {{392, 674}, 24, 2}, {{580, 674}, 24, 2},
    {{860, 674}, 24, 2}, {{860, 76}, 24, 1}, {211, 680},
};

constexpr int kIntegrityPips = 3;
constexpr float kPipStride = 29;           // px
constexpr float kPipW = 22, kPipH = 12;    // px
constexpr float kPipRoundness = 0.4f;
constexpr int kPipSegments = 6;
constexpr Color kPipFilled = {255, 74, 93, 255};
constexpr Color kPipSpent = {55, 42, 58, 255};

constexpr int kBarX = 438, kBarY = 91, kBarW = 404, kBarH = 7;  // px
constexpr Color kBarTrack = {25, 30, 47, 255};

void drawStyled(const char* text, const TextStyle& style, Color color) {
    DrawTextEx(GetFontDefault(), text, style.pos, style.size, style.spacing, color);
}

void drawIntegrityPips(int integrity, Vector2 first) {
    for (int i = 0; i < kIntegrityPips; ++i) {
        DrawRectangleRounded({first.x + kPipStride * i, first.y, kPipW, kPipH}, kPipRoundness,
                             kPipSegments, i < integrity ? kPipFilled : kPipSpent);
    }
}

// The fraction of flight time left; a flight lengthened by armour bounces
// beyond the weapon's time shows a full bar.
void drawFlightBar(const World& world, Color fill) {
    const float k = clampf(world.round.life / kWeapons[world.round.weapon].flightTime, 0.0f, 1.0f);
    DrawRectangle(kBarX, kBarY, kBarW, kBarH, kBarTrack);
    DrawRectangle(kBarX, kBarY, int(kBarW * k), kBarH, fill);
}
}  // namespace

bool usesPhoneLayout(InputDevice device, float unitsPerPixel) {
    return device == InputDevice::Touch && unitsPerPixel > 0.0f &&
           unitsPerPixel < kPhonePictureScale;
}

void drawHud(const World& world, InputDevice device, bool phone) {
    const HudLayout& at = phone ? kPhoneHud : kDesktopHud;
    const Color col = weaponColor(world.body.weapon);
    const bool flying = world.round.inFlight;

    drawStyled("VARNEK//ZOLT", at.gameTitle, kInkWhite);
    drawStyled("ORVANTIS", at.tagline, kQuietGrey);
    drawStyled(chamberText(world.chamber), at.chamberCounter, kCounterGrey);
    drawStyled(scoreText(world.score), at.scoreCounter, kCounterGrey);
    drawStyled("INTEGRITY", at.integrityLabel, kQuietGrey);
    drawIntegrityPips(world.integrity, at.firstPip);
    drawStyled("HOST", at.hostLabel, kQuietGrey);
    drawStyled(kWeapons[world.body.weapon].name, at.weaponName, col);
    drawStyled(chainText(world.chain), at.chainCounter, world.chain > 1 ? kAmber : kQuietGrey);
    const ControlWords& words = controlWords(device);
    drawStyled(flying ? words.focusPrompt : words.launchPrompt, at.prompt, flying ? col : kQuietGrey);
    if (flying) {
        drawFlightBar(world, col);
        drawStyled(banksText(world.round.banks), at.banksLeft, col);
    }
}

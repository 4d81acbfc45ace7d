// The heads-up display of a run, in the bands above and below the arena.
// It is drawn after the camera ends, so it never shakes. The weapon name,
// the prompt in flight, the bar's fill and the bank count take the colour of
// the body that fired, not of the Round.
#include "render/hud.h"

#include "render/control_words.h"
#include "render/hud_text.h"
#include "render/layers.h"
#include "render/palette.h"

namespace {
struct TextStyle {
    Vector2 pos;  // top-left corner, px
    float size;
    float spacing;
};

constexpr TextStyle kGameTitle = {{58, 25}, 28, 2};
constexpr TextStyle kTagline = {{60, 58}, 13, 2};
constexpr TextStyle kChamberCounter = {{516, 31}, 21, 2};
constexpr TextStyle kScoreCounter = {{1000, 31}, 20, 2};
constexpr TextStyle kIntegrityLabel = {{58, 674}, 14, 2};
constexpr TextStyle kHostLabel = {{342, 674}, 14, 2};
constexpr TextStyle kWeaponName = {{398, 670}, 20, 2};
constexpr TextStyle kChainCounter = {{650, 671}, 18, 2};
constexpr TextStyle kPrompt = {{975, 674}, 14, 2};
constexpr TextStyle kBanksLeft = {{850, 85}, 13, 1};

constexpr int kIntegrityPips = 3;
constexpr float kPipX = 156, kPipY = 675, kPipStride = 29;  // px
constexpr float kPipW = 22, kPipH = 12;                      // px
constexpr float kPipRoundness = 0.4f;
constexpr int kPipSegments = 6;
constexpr Color kPipFilled = {255, 74, 93, 255};
constexpr Color kPipSpent = {55, 42, 58, 255};

constexpr int kBarX = 438, kBarY = 91, kBarW = 404, kBarH = 7;  // px
constexpr Color kBarTrack = {25, 30, 47, 255};

void drawStyled(const char* text, const TextStyle& style, Color color) {
    DrawTextEx(GetFontDefault(), text, style.pos, style.size, style.spacing, color);
}

void drawIntegrityPips(int integrity) {
    for (int i = 0; i < kIntegrityPips; ++i) {
        DrawRectangleRounded({kPipX + kPipStride * i, kPipY, kPipW, kPipH}, kPipRoundness,
                             kPipSegments, i < integrity ? kPipFilled : kPipSpent);
    }
}

// The fraction of flight time left; a flight lengthened by armour bounces
// beyond the weapon's time shows a full bar.
void drawFlightBar(const World& world, Color fill) {
    const float k = clampUnit(world.round.life / kWeapons[world.round.weapon].flightTime);
    DrawRectangle(kBarX, kBarY, kBarW, kBarH, kBarTrack);
    DrawRectangle(kBarX, kBarY, int(kBarW * k), kBarH, fill);
}
}  // namespace

void drawHud(const World& world, InputDevice device) {
    const Color col = weaponColor(world.body.weapon);
    const bool flying = world.round.inFlight;

    drawStyled("VARNEK//ZOLT", kGameTitle, kInkWhite);
    drawStyled("ORVANTIS", kTagline, kQuietGrey);
    drawStyled(chamberText(world.chamber), kChamberCounter, kCounterGrey);
    drawStyled(scoreText(world.score), kScoreCounter, kCounterGrey);
    drawStyled("INTEGRITY", kIntegrityLabel, kQuietGrey);
    drawIntegrityPips(world.integrity);
    drawStyled("HOST", kHostLabel, kQuietGrey);
    drawStyled(kWeapons[world.body.weapon].name, kWeaponName, col);
    drawStyled(chainText(world.chain), kChainCounter, world.chain > 1 ? kAmber : kQuietGrey);
    const ControlWords& words = controlWords(device);
    drawStyled(flying ? words.focusPrompt : words.launchPrompt, kPrompt, flying ? col : kQuietGrey);
    if (flying) {
        drawFlightBar(world, col);
        drawStyled(banksText(world.round.banks), kBanksLeft, col);
    }
}

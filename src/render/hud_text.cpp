// Counters are zero-padded so the HUD does not jitter as they grow.
#include "render/hud_text.h"

#include "game/world.h"

const char* chamberText(int chamber) {
    return TextFormat("CHAMBER  %02d / %02d", chamber, kChamberCount);
}

const char* scoreText(int score) { return TextFormat("SCORE  %07d", score); }

const char* chainText(int chain) { return TextFormat("CHAIN  x%d", chain); }

const char* banksText(int banks) {
    return TextFormat("%d BANK%s LEFT", banks, banks == 1 ? "" : "S");
}

const char* panelScoreText(int score, int bestChain) {
    return TextFormat("SCORE  %07d     BEST CHAIN  x%d", score, bestChain);
}

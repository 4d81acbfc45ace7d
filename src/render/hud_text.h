// The formatted lines of the HUD and the panels. Each returns TextFormat's
// buffer: use it before formatting anything else.
#pragma once

const char* chamberText(int chamber);  // "CHAMBER  03 / 06"
const char* scoreText(int score);      // "SCORE  0001250"
const char* chainText(int chain);      // "CHAIN  x4"
const char* banksText(int banks);      // "1 BANK LEFT", "2 BANKS LEFT"
const char* panelScoreText(int score, int bestChain);

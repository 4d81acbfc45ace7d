// Colours that several screens share. Weapon colours live in the Weapon table;
// weaponColor reads them.
#pragma once

#include "game/world.h"

constexpr Color kInkWhite = {245, 245, 245, 255};     // titles, the Round's core, the flash
constexpr Color kQuietGrey = {116, 137, 164, 255};    // labels, prompts, score lines
constexpr Color kCounterGrey = {197, 210, 229, 255};  // counters and subtitles
constexpr Color kAmber = {255, 193, 74, 255};         // a live chain, restart and start prompts
constexpr Color kCyan = {80, 240, 255, 255};
constexpr Color kAlarmRed = {255, 74, 93, 255};
constexpr Color kClearGreen = {124, 255, 132, 255};

inline Color weaponColor(int weapon) { return kWeapons[weapon].color; }

// The spark burst and feedback values that each event of the Round raises.
// Each event's row lives next to the code that raises it.
#pragma once

#include "game/world.h"

struct RoundEvent {
    int sparkCount;
    float sparkSpeed;  // px/s, the fastest spark
    float sparkSize;   // px, the largest spark radius
    float shake;       // added to shakeTrauma (then clamped to 0..1)
    bool setsFreeze;   // whether flash and hitstop below are set; light events leave them
    float flash;
    float hitstop;     // seconds
};

// Bursts the sparks at pos in color, then applies the feedback values.
void raiseRoundEvent(World& world, const RoundEvent& event, Vector2 pos, Color color);

// Seconds of steering assist that every bank and armour bounce opens
// (round.bankTimer); the assist strength is bankTimer / kAssistWindow.
constexpr float kAssistWindow = 0.18f;

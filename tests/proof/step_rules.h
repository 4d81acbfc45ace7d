// What one fixed step may change in a run: the bookkeeping of chambers,
// possessions, score, chain and armour, checked from the outside by comparing
// the World before and after the step.
#pragma once

#include "game/input_frame.h"
#include "game/world.h"

// The few fields of the World that the step rules compare.
struct StepSnapshot {
    GameMode mode;
    int chamber;
    int score;
    int chain;
    int bestChain;
    int possessions;
    int integrity;
    bool inFlight;
    bool active[kMaxHosts];
    bool elite[kMaxHosts];
    int armour[kMaxHosts];
};

StepSnapshot snapshotOf(const World& world);

// What a possession in chamber `chamber` is worth: 100 per link of the chain
// (counted after it grows), 20 per bank left unused, 2500 for the elite, and
// the chamber-clear bonus of 100 x (chamber + 5) when it took the last Host.
int possessionScore(int chain, int banksLeft, bool elite, bool cleared, int chamber);

// The first rule that one stepWorld call from `before` to `after`, with
// `input`, breaks, or nullptr. Covers the mode (only Playing -> Won or Lost, and only when the run
// is won or integrity is gone), chamber advance by one onto a full roster,
// possession one Host at a time with its exact score, chain and bestChain,
// integrity lost one point at a time with the chain broken, and the elite's
// armour falling one point per bounce.
const char* brokenStepRule(const StepSnapshot& before, const InputFrame& input, const World& after);

// The highest chain of the run after the step: the chain may have grown by a
// possession and broken again within the step.
int highestChain(const StepSnapshot& before, const World& after);

// The Host slot that a possession in this step took, or -1.
int possessedSlot(const StepSnapshot& before, const World& after);

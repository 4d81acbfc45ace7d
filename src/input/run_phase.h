// Whether a run is under way: the title and the end panels stand before or
// after one, where a press starts a run; in play or paused it is under way.
#pragma once

#include "game/world.h"

inline bool betweenRuns(GameMode mode) {
    return mode == GameMode::Title || mode == GameMode::Won || mode == GameMode::Lost;
}

// When an input binding answers: some buttons mean one thing before or after
// a run and another within it.
enum class RunPhase : unsigned char {
    Always,
    BetweenRuns,  // the title and the end panels
    InRun,        // playing or paused
};

inline bool answersIn(RunPhase phase, GameMode mode) {
    return phase == RunPhase::Always || (phase == RunPhase::BetweenRuns) == betweenRuns(mode);
}

// Whether a run is under way: the title and the end panels stand before or
// after one, where a press starts a run; in play or paused it is under way.
#pragma once

#include "game/world.h"

inline bool betweenRuns(GameMode mode) {
    return mode == GameMode::Title || mode == GameMode::Won || mode == GameMode::Lost;
}

// Playing a replay's inputs back into the fixed step: the run's start, the
// inputs step by step with the holds, and the whole run checked at once.
#pragma once

#include "game/input_frame.h"
#include "game/world.h"
#include "replay/replay.h"

// The World at the replay's run start: initWorld, the recorded generator
// state, startRun. The sounds and audio state are the caller's to keep.
void startReplayRun(World& world, const Replay& replay);

// Walks the replay's steps in order.
struct ReplayCursor {
    size_t run;       // index into inputs
    uint32_t inRun;   // steps of that run already given
    uint32_t step;    // steps given in all
    size_t hold;      // index of the next hold
};

// The input of the next step, or false when the replay has no more.
bool nextReplayInput(const Replay& replay, ReplayCursor& cursor, InputFrame& input);
// Whether the recorded game held before the step the cursor gives next.
bool replayHoldsHere(const Replay& replay, const ReplayCursor& cursor);

// Whether the run on `world` is over: won or lost. No step changes it after.
bool replayRunOver(const World& world);
// How the run on `world` ended as far as the step can tell: won, lost, or
// still under way, which is how a restarted run ends.
RunEnd playedEnd(const World& world);
// Whether the World is where the replay says its run ended: the same end and
// the same checksum.
bool replayEndMatches(const Replay& replay, const World& world);

// Why a replay that reads is still refused: it claims steps the game never
// took, since a won or lost run takes no more.
constexpr const char kStepsAfterEndText[] = "the replay holds steps after its run was won or lost";

struct ReplayCheck {
    uint32_t steps;      // steps run
    uint32_t checksum;   // the World's at the end
    RunEnd end;          // playedEnd at the end
    bool stepsAfterEnd;  // the run was over with steps left: the rest were not run
    bool matched;        // the recorded end and checksum, and no steps after the end
};

// Runs the whole replay on `world` (large: the caller's) as fast as it can,
// stopping where the run is over.
ReplayCheck checkReplay(const Replay& replay, World& world);

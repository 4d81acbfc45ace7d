// Recording the runs played, at the fixed-step boundary: runFrame tells the
// recorder when a run starts, each step's input, where hitstop held, and when
// the run ends. Whoever owns the recorder writes the finished runs out; the
// frame logic itself writes nothing. A run the game is closed on never
// finishes, so it never takes the place of the last one that did.
#pragma once

#include <vector>

#include "replay/replay.h"
#include "game/world.h"

struct RunRecorder {
    bool recording = false;  // a run is under way
    Replay run;
    std::vector<Replay> finished;  // ended runs, oldest first; the owner empties it
};

// Who calls: runFrame, just before startRun. A run under way ends as
// restarted, with the World as the restart found it.
void recordRunStart(RunRecorder& recorder, const World& world);
// Who calls: runFrame, after each fixed step that ran in play. A step that
// won or lost the run ends it.
void recordStep(RunRecorder& recorder, const InputFrame& input, const World& after);
// Who calls: runFrame, for each frame hitstop holds.
void recordHold(RunRecorder& recorder);

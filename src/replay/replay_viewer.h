// Watching a replay: its steps at the game's own speed from the watcher's
// frame times, holding where the recorded game held for hitstop, with a pause,
// single steps and skips. The window and the keys are the caller's; this is
// the frame logic, as runFrame is for play.
#pragma once

#include "game/input_frame.h"
#include "replay/replay.h"
#include "replay/replay_playback.h"
#include "game/world.h"

// Seconds a skip moves the replay by.
constexpr float kReplaySkipSeconds = 5.0f;

struct ReplayViewer {
    const Replay* replay;
    World* world;         // the caller's, with its sounds
    ReplayCursor cursor;  // the next step to give
    uint32_t total;       // the replay's steps, counted when it was opened
    double accumulator;   // seconds not yet stepped
    bool paused;
    bool ended;           // every step given, or the run won or lost
    InputFrame last;      // the latest step's input: its aim shows the crosshair
};

// The watcher's keys of one frame.
struct ViewerKeys {
    bool pausePressed;    // SPACE: pause or go on
    bool forwardPressed;  // RIGHT: while paused one step, else a skip ahead
    bool backPressed;     // LEFT: while paused one step back, else a skip back
};

// The watcher's keys of this frame from the keyboard; F1 turns the reduced
// shake on or off on `world`, as in play.
ViewerKeys sampleViewerKeys(World& world);

// Starts the replay's run on `world` (keeping its sounds), before its first step.
void openViewer(ReplayViewer& viewer, const Replay& replay, World& world);

// One frame: the keys, the feedback fading, then hitstop or the steps due.
// Returns the steps run (a skip counts as none).
int viewerFrame(ReplayViewer& viewer, const ViewerKeys& keys, float frameTime);

// The World after `step` steps (clamped to the replay's, and to where its run
// was won or lost), silently: a step back replays the run from its start, so
// a seek costs at most the replay's steps once, whatever its runs.
void seekViewer(ReplayViewer& viewer, uint32_t step);

// Interpolation factor between the last two steps, for drawing.
float viewerAlpha(const ReplayViewer& viewer);

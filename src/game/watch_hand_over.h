// The end of a watched replay hands over to a run of the player's own, the
// same on the desktop (--replay) and in the page (WATCH): ENTER, the keypad's
// ENTER, a click, or a tap once its finger has lifted, so that the new run's
// touch controls never see half a tap. The press that takes over is spent on
// the frame that shows the new run: it neither starts a second run nor
// launches.
#pragma once

#include "game/play.h"

struct WatchHandOver {
    int fingersBefore;  // on the glass last frame
    bool tappedToPlay;  // a finger came down at the end: plays on once lifted
};

// As the replay starts to play: fingers already down are no tap.
void startHandOver(WatchHandOver& handOver);

struct HandOverFrame {
    bool tapped;    // a finger came down this frame: touch is the device in use
    bool takeOver;  // the replay has ended and the player takes over now
};

// This frame's keys, clicks and fingers, while watching.
HandOverFrame sampleHandOver(WatchHandOver& handOver, bool replayEnded);

// Starts the player's run on the session's World (recorded, when the session
// records) and draws its first frame with the press spent.
void takeOverFromReplay(PlaySession& session);

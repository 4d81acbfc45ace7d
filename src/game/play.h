// The interactive game: window, audio device, the frame loop and shutdown.
//
// The loop is split into open, one frame and close so that a test can drive
// the real thing frame by frame under the offscreen video driver; runPlay is
// what main calls.
#pragma once

#include "game/frame.h"
#include "game/page_offers.h"
#include "game/shown_picture.h"
#include "game/world.h"

struct PlaySession {
    World* world;       // the one World of the process, made at start-up
    FrameLoop loop;
    FrameResult last;   // what the latest frame sampled and drew with
    bool windowOpen;
    bool playerPresent;  // the window had the focus and was on screen last frame
    int pad;             // the controller that plays, -1 while none does
    ShownPicture shown;  // what the window shows was drawn from
    PageOffers offers;   // what the page offers beside play; none on the desktop
};

// Opens the window (1280 x 720, MSAA and vsync hinted) and the audio device,
// builds the World and its sounds, hides the cursor. False, with one line on
// standard error, when no window could be opened.
bool openPlay(PlaySession& session);

// One displayed frame: sample the devices, run the frame logic (actions, mode
// changes, the fixed steps), draw; or, when the picture would be the one the
// window already shows, keep that and draw nothing. Returns false, without
// running the frame, once the window has been asked to close.
bool playFrame(PlaySession& session);

// Releases everything in reverse order: sounds, audio device, window.
void closePlay(PlaySession& session);

// open, frames until the close request, close. Returns the exit code: 0 after
// play, 1 when no window could be opened (no display).
int runPlay();

// What the picture on the window was drawn from, so that a frame which would
// draw the very same picture again (a pause, an end panel, with no shake or
// flash fading and the pointer at rest) keeps the one on the window instead
// and costs next to nothing.
//
// drawFrame is a function of the World, the interpolation alpha, the aim
// point, whether focus is held and the device whose words the hints use, and
// of nothing else: the same five give the same picture. The whole World is compared, bytes and all, so whatever
// a frame changes in it (a decaying shake, hitstop counting down, a mode key)
// counts as a change; a change that draws nothing new only costs a redraw.
#pragma once

#include "game/frame.h"
#include "game/world.h"

struct ShownPicture {
    World* world;     // a copy of the World the shown picture was drawn from; made by openShownPicture
    float alpha;
    Vector2 aim;      // game pixels
    bool focusHeld;
    InputDevice device; // whose words the hints showed
    bool valid;       // false until a picture has been drawn
};

// Who calls: openPlay and closePlay, around the session.
void openShownPicture(ShownPicture& shown);
void closeShownPicture(ShownPicture& shown);

// Whether drawing this frame (the World after runFrame, and what runFrame
// returned) would give the picture last remembered.
bool samePicture(const ShownPicture& shown, const World& world, const FrameResult& frame);
// Who calls: the play loop, after drawing a frame.
void rememberPicture(ShownPicture& shown, const World& world, const FrameResult& frame);

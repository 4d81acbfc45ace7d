// What the picture on the window was drawn from, so that a frame which would
// draw the very same picture again (a pause, an end panel, with no shake or
// flash fading and the pointer at rest) keeps the one on the window instead
// and costs next to nothing.
//
// A frame's picture is drawn by drawPicture from the World and one
// PictureInputs record, and from nothing else; the still screen compares the
// same two, whole, so whatever a new overlay reads must come in through the
// record and is compared with it. The whole World is compared, bytes and
// all, so whatever a frame changes in it (a decaying shake, hitstop counting
// down, a mode key) counts as a change; a change that draws nothing new only
// costs a redraw.
#pragma once

#include "game/frame.h"
#include "game/page_offers.h"
#include "game/world.h"

// Everything a frame's picture is drawn from besides the World.
struct PictureInputs {
    float alpha;          // between the last two fixed steps, 0..1
    Vector2 aim;          // game pixels: the crosshair and the steering target
    bool focusHeld;
    InputDevice device;   // whose words the hints use, and whether touch controls show
    bool phone;           // the phone layout
    PageOffers offers;    // what the page offers, named on the title and the end panels
    TouchMemory touch;    // the fingers the stick and the aim ring are drawn from
};

// Who calls: the play loop, once a frame, after runFrame.
PictureInputs pictureInputs(const FrameResult& frame, const TouchMemory& touch, bool phone,
                            PageOffers offers = {});

// The whole picture of a frame: drawFrame, and the touch controls over it.
// Who calls: the play loop, between BeginDrawing and EndDrawing.
void drawPicture(const World& world, const PictureInputs& picture);

struct ShownPicture {
    World* world;           // a copy of the World the shown picture was drawn from; made by openShownPicture
    PictureInputs picture;  // and the rest it was drawn from
    bool valid;             // false until a picture has been drawn
};

// Who calls: openPlay and closePlay, around the session.
void openShownPicture(ShownPicture& shown);
void closeShownPicture(ShownPicture& shown);

// Whether drawing this frame would give the picture last remembered.
bool samePicture(const ShownPicture& shown, const World& world, const PictureInputs& picture);
// Who calls: the play loop, after drawing a frame.
void rememberPicture(ShownPicture& shown, const World& world, const PictureInputs& picture);

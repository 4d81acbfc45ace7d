// The fingers on the screen as the game reads them, shared by the backends:
// a backend feeds its touch events in here (positions already in game
// pixels) and GetTouchPointCount, GetTouchPointId, GetTouchPosition and
// IsTouchPointLifted read them back.
//
// A lifted finger stays listed, marked lifted, until the backend ends the
// frame, so a tap that lands and lifts between two frames is still read.
#pragma once

#include "platform/platform.h"

constexpr int kMaxTouchPoints = 10;  // more fingers at once are ignored until one lifts

void touchPointDown(int id, Vector2 position);
void touchPointMoved(int id, Vector2 position);
void touchPointUp(int id, Vector2 position);
// The browser took the touch back (a palm, a system gesture): gone, not lifted.
void touchPointCancelled(int id);
// Who calls: the backend's EndDrawing, after the frame has read the points:
// drops the lifted ones.
void touchEndFrame();
// The screen round the picture (GetTouchScreenArea, GetTouchScreenScale),
// as the backend measured it this frame.
void touchSetScreen(Rectangle area, float unitsPerPixel);
// No fingers at all: a window opening or closing.
void touchReleaseAll();

// Where the game's 1280 x 720 picture goes on a window of any size, and back.
// Pure arithmetic, no window behind it, so every case can be checked in a
// table.
//
// Three sizes meet here. The game draws in game pixels (the drawing size,
// GetScreenWidth x GetScreenHeight). The window and the pointer are measured
// in screen units. The window's GL drawable is measured in physical pixels,
// which on a display with a scale factor are more than its screen units. The
// picture is placed on the drawable; the pointer is mapped through the same
// placement, so the game point under the pointer is the one drawn there.
#pragma once

#include "platform/platform.h"

// A rectangle in whole pixels or screen units, y growing downward.
struct PresentRect {
    int x;
    int y;
    int width;
    int height;
};

struct PixelSize {
    int width;
    int height;
};

// Where a source picture of srcWidth x srcHeight lands on a drawable of
// dstWidth x dstHeight: as large as fits, aspect kept, centred (bars left and
// right or above and below when the aspects differ; an odd pixel of bar goes
// to the right or the bottom). Empty when either size is empty.
PresentRect fitPresentRect(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

// What the pointer mapping needs to know about the window at one moment.
struct PresentView {
    PixelSize game;      // the drawing size, game pixels
    PixelSize window;    // screen units, the pointer's units
    PixelSize drawable;  // physical pixels
};

// The game point under a pointer at window point p. A pointer over the bars
// maps outside 0..game width x 0..game height. With an empty window or
// drawable (a minimised window) p is returned as it is.
Vector2 gameFromWindowPoint(Vector2 p, const PresentView& view);
// The window point where game point g is shown; the inverse of the above.
Vector2 windowFromGamePoint(Vector2 g, const PresentView& view);

// The size of the buffer the frame is drawn into for a picture rectangle:
// the picture's own size, larger or smaller than the drawing, so shapes and
// text are rasterised at the pixels they are shown at and presenting is a 1:1
// copy (the frame then goes straight onto the window). Below full size no
// stroke is lost: text and textures are averaged over each pixel's square,
// and shapes thinner than a pixel keep their weight. No more than limit;
// past it the largest buffer of the game's shape within limit, and
// presenting scales it up.
PixelSize sceneSizeFor(PixelSize game, const PresentRect& picture, PixelSize limit);

// Whether a scene of this size is shown on this rectangle at a whole-number
// scale (1:1 included), where presenting copies pixels exactly instead of
// filtering them.
bool presentsAtWholeScale(PixelSize scene, const PresentRect& picture);

// A browser page's canvas: how many drawing-buffer pixels it gets per CSS
// pixel. The display's own ratio, except that the picture is never drawn
// with more than kMaxPagePictureScale times the drawing size's pixels across:
// past that the eye gains little on a phone's or a HiDPI laptop's screen,
// while a software WebGL pays for every pixel (a picture at 2x costs four
// times one at 1x), and the browser scales the canvas up for nothing.
constexpr double kMaxPagePictureScale = 1.5;
double pageDrawingRatio(PixelSize game, double cssWidth, double cssHeight, double devicePixelRatio);

// Room the window manager takes round a window's client area, screen units.
struct WindowFrame {
    int top;  // title bar and top border
    int left;
    int bottom;
    int right;
};

// Where a window whose client area wants wantWidth x wantHeight opens inside
// a display's usable area (screen units, without panels and task bars): at
// the wanted size when it fits with its frame, otherwise at the largest size
// of the same shape that does, but never below minimum; centred in the room
// the frame leaves. Returns the client area's position and size.
PresentRect placeWindow(int wantWidth, int wantHeight, const PresentRect& usable,
                        const WindowFrame& frame, PixelSize minimum);

// Placing the picture and the window: integer fitting with rounding to the
// nearest pixel, and the pointer mapping in double precision so that a 1:1
// window maps every pointer position to itself exactly.
#include "platform/core/present_rect.h"

#include <cmath>
#include <cstdint>

namespace {

bool isEmpty(PixelSize s) { return s.width <= 0 || s.height <= 0; }

}  // namespace

// The largest rectangle of the source's shape that fits the destination, centred. For 320 x 180 in
// 1000 x 1000 the width limits: the height is 562.5, rounded to 563, and y is 437 / 2 = 218,
// leaving the odd pixel to the bar below.
PresentRect fitPresentRect(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) {
        return PresentRect{0, 0, 0, 0};
    }
    // The products are doubled for rounding and would overflow an int at large sizes.
    int64_t sw = srcWidth;
    int64_t sh = srcHeight;
    int64_t dw = dstWidth;
    int64_t dh = dstHeight;
    int64_t w = dw;
    int64_t h = dh;
    // Compares dw / sw with dh / sh by cross-multiplying, so no fraction is lost in the choice.
    if (dw * sh <= dh * sw) {
        h = (dw * sh * 2 + sw) / (sw * 2);  // width limits: bars above and below
    } else {
        w = (dh * sw * 2 + sh) / (sh * 2);  // height limits: bars left and right
    }
    return PresentRect{static_cast<int>((dw - w) / 2), static_cast<int>((dh - h) / 2),
                       static_cast<int>(w), static_cast<int>(h)};
}

// Goes from window units to drawable pixels, takes off the bars, then scales to the game. A point
// over a bar is not clamped: it lands outside the game's area, below 0 to the left or above.
Vector2 gameFromWindowPoint(Vector2 p, const PresentView& view) {
    PresentRect r = fitPresentRect(view.game.width, view.game.height, view.drawable.width,
                                   view.drawable.height);
    if (isEmpty(view.window) || r.width <= 0) return p;
    double px = static_cast<double>(p.x) * view.drawable.width / view.window.width;
    double py = static_cast<double>(p.y) * view.drawable.height / view.window.height;
    return Vector2{static_cast<float>((px - r.x) * view.game.width / r.width),
                   static_cast<float>((py - r.y) * view.game.height / r.height)};
}

// Undoes gameFromWindowPoint step by step in reverse: scale, add the bars, then go from drawable
// pixels to window units. Both must use the same rectangle or the pointer would drift.
Vector2 windowFromGamePoint(Vector2 g, const PresentView& view) {
    PresentRect r = fitPresentRect(view.game.width, view.game.height, view.drawable.width,
                                   view.drawable.height);
    if (isEmpty(view.window) || r.width <= 0) return g;
    double px = static_cast<double>(g.x) * r.width / view.game.width + r.x;
    double py = static_cast<double>(g.y) * r.height / view.game.height + r.y;
    return Vector2{static_cast<float>(px * view.window.width / view.drawable.width),
                   static_cast<float>(py * view.window.height / view.drawable.height)};
}

PixelSize sceneSizeFor(PixelSize game, const PresentRect& picture, PixelSize limit) {
    PixelSize want = {picture.width, picture.height};
    if (want.width <= limit.width && want.height <= limit.height) return want;
    // Fits the game's shape afresh instead of cutting each side to the limit, which would distort
    // it. A 320 x 180 game shown at 3840 x 2160 under a 2048 x 2048 limit gets 2048 x 1152.
    PresentRect capped = fitPresentRect(game.width, game.height, limit.width, limit.height);
    return PixelSize{capped.width, capped.height};
}

bool presentsAtWholeScale(PixelSize scene, const PresentRect& picture) {
    if (isEmpty(scene) || picture.width < scene.width) return false;
    // Division cuts, so only an exact multiple passes: a 640 x 360 scene at 1920 x 1080 gives 3
    // and true, but at 1600 x 900 gives 2, and 1280 is not 1600. The width check above keeps the
    // scale at 1 or more.
    int scale = picture.width / scene.width;
    return picture.width == scale * scene.width && picture.height == scale * scene.height;
}

double pageDrawingRatio(PixelSize game, double cssWidth, double cssHeight, double devicePixelRatio) {
    double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    // Written as "not above 0" so that a NaN size is caught too.
    if (isEmpty(game) || !(cssWidth > 0.0) || !(cssHeight > 0.0)) return ratio;
    // The picture's width on the page, CSS pixels, as fitPresentRect places it.
    double fit = std::fmin(cssWidth / game.width, cssHeight / game.height);
    // The ratio at which fit * ratio reaches the cap. For a 320 x 180 game on a 960 x 540 page,
    // fit is 3 and the ratio may go up to a third of kMaxPagePictureScale.
    double most = kMaxPagePictureScale / fit;
    return ratio < most ? ratio : most;
}

// Sizes are for the window's inside, so the frame comes off the usable area first. Wanting 1920 x
// 1080 in 1920 x 1040 with a 30-pixel top frame leaves 1010 rows: the window becomes 1796 x 1010
// at x 62, y 30.
PresentRect placeWindow(int wantWidth, int wantHeight, const PresentRect& usable,
                        const WindowFrame& frame, PixelSize minimum) {
    int roomWidth = usable.width - frame.left - frame.right;
    int roomHeight = usable.height - frame.top - frame.bottom;
    int width = wantWidth;
    int height = wantHeight;
    if (width > roomWidth || height > roomHeight) {
        PresentRect fitted = fitPresentRect(wantWidth, wantHeight, roomWidth, roomHeight);
        width = fitted.width;
        height = fitted.height;
    }
    // The minimum wins over the room. With 600 pixels of room and a minimum of 640, the offset is
    // -20 and the window hangs over equally on both sides.
    width = width > minimum.width ? width : minimum.width;
    height = height > minimum.height ? height : minimum.height;
    return PresentRect{usable.x + frame.left + (roomWidth - width) / 2,
                       usable.y + frame.top + (roomHeight - height) / 2, width, height};
}

/*
 * Wraps the compiled-in icon pixels in an Image without copying them.
 */
#include "game/window_icon.h"

Image windowIcon() {
    return {const_cast<unsigned char*>(kWindowIconPixels), kWindowIconSize, kWindowIconSize, 1,
            PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

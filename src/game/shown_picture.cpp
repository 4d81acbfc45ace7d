#include "game/shown_picture.h"

#include <cstring>
#include <type_traits>

// Compared and copied as bytes: the World must stay a plain record.
static_assert(std::is_trivially_copyable<World>::value, "World is copied as bytes");

void openShownPicture(ShownPicture& shown) {
    shown = ShownPicture{};
    shown.world = new World;
    std::memset(static_cast<void*>(shown.world), 0, sizeof(World));
}

void closeShownPicture(ShownPicture& shown) {
    delete shown.world;
    shown = ShownPicture{};
}

bool samePicture(const ShownPicture& shown, const World& world, const FrameResult& frame) {
    return shown.valid && shown.world != nullptr && shown.alpha == frame.alpha &&
           shown.aim.x == frame.input.mouse.x && shown.aim.y == frame.input.mouse.y &&
           shown.focusHeld == frame.input.focusHeld && shown.device == frame.device &&
           std::memcmp(static_cast<const void*>(shown.world), static_cast<const void*>(&world),
                       sizeof(World)) == 0;
}

void rememberPicture(ShownPicture& shown, const World& world, const FrameResult& frame) {
    if (shown.world == nullptr) return;
    std::memcpy(static_cast<void*>(shown.world), static_cast<const void*>(&world), sizeof(World));
    shown.alpha = frame.alpha;
    shown.aim = frame.input.mouse;
    shown.focusHeld = frame.input.focusHeld;
    shown.device = frame.device;
    shown.valid = true;
}

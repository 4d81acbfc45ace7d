/*
 * Keeps a byte copy of the World and inputs behind the last drawn picture and compares the current
 * frame with it. openShownPicture must run first, since it allocates the World copy;
 * rememberPicture fills it after a draw, and samePicture reads it before the next.
 */
#include "game/shown_picture.h"

#include <cstring>
#include <type_traits>

#include "render/render.h"
#include "render/touch_draw.h"

// Compared and copied as bytes: the World and the inputs must stay plain
// records, and the inputs are made with their padding zeroed.
static_assert(std::is_trivially_copyable<World>::value, "World is copied as bytes");
static_assert(std::is_trivially_copyable<PictureInputs>::value, "PictureInputs is copied as bytes");

PictureInputs pictureInputs(const FrameResult& frame, const TouchMemory& touch, bool phone,
                            PageOffers offers) {
    PictureInputs picture;
    // Stray bytes between members would make memcmp see a change where the values are equal.
    std::memset(static_cast<void*>(&picture), 0, sizeof picture);
    picture.alpha = frame.alpha;
    picture.aim = frame.input.mouse;
    picture.focusHeld = frame.input.focusHeld;
    picture.device = frame.device;
    picture.phone = phone;
    picture.offers = offers;
    // Copied as bytes because member assignment need not carry padding over, and samePicture
    // compares that too.
    std::memcpy(static_cast<void*>(&picture.touch), static_cast<const void*>(&touch), sizeof touch);
    return picture;
}

void drawPicture(const World& world, const PictureInputs& picture) {
    drawFrame(world, picture.alpha, picture.aim, picture.focusHeld, picture.device, picture.phone,
              picture.offers);
    drawTouchControls(world, picture.device, picture.touch);
}

void openShownPicture(ShownPicture& shown) {
    shown = ShownPicture{};
    shown.world = new World;
    std::memset(static_cast<void*>(shown.world), 0, sizeof(World));
}

void closeShownPicture(ShownPicture& shown) {
    delete shown.world;
    // Nulls the pointer and clears valid, so a second close deletes nothing and samePicture
    // returns false.
    shown = ShownPicture{};
}

bool samePicture(const ShownPicture& shown, const World& world, const PictureInputs& picture) {
    // The inputs are compared first, so a moved aim skips the World comparison; 0.0 against -0.0
    // counts as a change.
    return shown.valid && shown.world != nullptr &&
           std::memcmp(static_cast<const void*>(&shown.picture), static_cast<const void*>(&picture),
                       sizeof picture) == 0 &&
           std::memcmp(static_cast<const void*>(shown.world), static_cast<const void*>(&world),
                       sizeof(World)) == 0;
}

void rememberPicture(ShownPicture& shown, const World& world, const PictureInputs& picture) {
    if (shown.world == nullptr) return;
    std::memcpy(static_cast<void*>(shown.world), static_cast<const void*>(&world), sizeof(World));
    std::memcpy(static_cast<void*>(&shown.picture), static_cast<const void*>(&picture), sizeof picture);
    shown.valid = true;
}

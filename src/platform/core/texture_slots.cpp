/*
 * Keeps the texture records in a fixed table with a used flag beside each. Adding takes the first
 * free slot, so a removed texture's handle is given out again. Pointers from textureSlot lead into
 * the table itself and must not be kept past the removal of their handle.
 */
#include "platform/core/texture_slots.h"

namespace {

struct Slots {
    bool used[kTextureSlotCount];
    TextureSlot slot[kTextureSlotCount];
};

Slots slots = {};

// Handles are slot numbers from 1, so that 0 stays "no texture".
bool isHandle(unsigned int handle) { return handle >= 1 && handle <= kTextureSlotCount; }

}  // namespace

unsigned int textureSlotAdd(const TextureSlot& slot) {
    for (int i = 0; i < kTextureSlotCount; ++i) {
        if (slots.used[i]) continue;
        slots.used[i] = true;
        slots.slot[i] = slot;
        return static_cast<unsigned int>(i + 1);
    }
    return 0;
}

TextureSlot* textureSlot(unsigned int handle) {
    if (!isHandle(handle) || !slots.used[handle - 1]) return nullptr;
    return &slots.slot[handle - 1];
}

// Only the record is cleared; the GL objects it named are not deleted here.
void textureSlotRemove(unsigned int handle) {
    if (!isHandle(handle)) return;
    slots.used[handle - 1] = false;
    slots.slot[handle - 1] = TextureSlot{};
}

// With handles 1 and 3 in use, 0 gives 1, 1 gives 3 and 3 gives 0.
unsigned int nextTextureSlot(unsigned int handle) {
    for (unsigned int h = handle + 1; isHandle(h); ++h) {
        if (slots.used[h - 1]) return h;
    }
    return 0;
}

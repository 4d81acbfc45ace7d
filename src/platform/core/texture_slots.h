// The textures and render textures the game holds, by handle. A handle
// (Texture2D.id, RenderTexture2D.id) stays the same for as long as its
// texture lives; the GL names behind it may change: a browser that takes the
// GL context away and gives it back has every texture made again, under new
// names, from what its slot keeps. Internal to the platform layer; plain
// records, no GL.
#pragma once

struct TextureSlot {
    unsigned int texture;      // GL names; 0 while there is no context
    unsigned int framebuffer;  // a render texture's; 0 for an image
    int width;                 // pixels
    int height;
    bool nearest;              // sampled texel for pixel, not filtered
    bool renderTarget;         // has a framebuffer: a render texture
    // The RGBA8 image it was made from, rows as uploaded; owned by whoever
    // made the texture and kept by them while it lives. Null for render
    // textures, which come back cleared.
    const unsigned char* pixels;
    // Times the game drew into it (render textures), so that what was made
    // from its picture knows when it is out of date.
    int paints = 0;
};

constexpr int kTextureSlotCount = 64;

// A slot for a new texture; its handle, 0 when every slot is taken.
unsigned int textureSlotAdd(const TextureSlot& slot);
// The slot behind a handle; null for 0 and for handles not (or no longer) given.
TextureSlot* textureSlot(unsigned int handle);
void textureSlotRemove(unsigned int handle);
// The handle of the first slot in use after handle (0: from the start); 0
// when there is none. Walks every texture, to make them all again.
unsigned int nextTextureSlot(unsigned int handle);

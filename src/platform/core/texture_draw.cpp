// Drawing textures: a texture's part as a quad, sampled or, shown smaller
// than its texels, averaged; and an opaque picture over the target (the
// backdrop), below 1:1 drawn from a copy shrunk to the target's scale once.
#include "platform/core/batch_gl.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// An opaque picture shown below 1:1 (the backdrop in a window smaller than
// the drawing) is averaged down once, into a copy at the target's scale,
// and the copy drawn texel for pixel, rather than averaging three by three
// texels for every pixel of every frame (BM_WindowFrameBusySmall). The copy is
// made again when the picture is drawn into, the target's scale changes, or
// the GL was lost and given back.
struct ShrunkCopy {
    unsigned int source;  // texture handle; 0: none
    unsigned int copy;    // render texture handle
    int width, height;    // the copy's texels
    int paints;           // the source's, when the copy was made
    int resets;           // GetGraphicsResetCount then
};

ShrunkCopy shrunk = {};

void forgetShrunkCopy() {
    const unsigned int copy = shrunk.copy;
    shrunk = ShrunkCopy{};
    if (copy != 0) batchDeleteTexture(copy);
}

// The texture's part `source` at position into the batch, with the texture
// already chosen.
void drawTextureQuad(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    if (texture.width <= 0 || texture.height <= 0) return;
    float w = std::fabs(source.width);
    float h = std::fabs(source.height);
    float u0 = source.x / static_cast<float>(texture.width);
    float u1 = (source.x + w) / static_cast<float>(texture.width);
    float v0 = source.y / static_cast<float>(texture.height);
    float v1 = (source.y + h) / static_cast<float>(texture.height);
    if (source.width < 0.0f) std::swap(u0, u1);
    if (source.height < 0.0f) std::swap(v0, v1);
    float x0 = position.x;
    float y0 = position.y;
    float x1 = position.x + w;
    float y1 = position.y + h;
    BatchVertex tl = {x0, y0, u0, v0, tint};
    BatchVertex tr = {x1, y0, u1, v0, tint};
    BatchVertex br = {x1, y1, u1, v1, tint};
    BatchVertex bl = {x0, y1, u0, v1, tint};
    batchTriangle(tl, tr, br);
    batchTriangle(tl, br, bl);
}

}  // namespace

void forgetShrunkCopyOf(unsigned int textureId) {
    if (textureId == shrunk.source) forgetShrunkCopy();
    if (textureId == shrunk.copy) shrunk = ShrunkCopy{};
}

void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    if (!batch.ready || texture.id == 0) return;
    // Shown smaller than its texels, a texture is averaged, not sampled.
    if (batchUnitsPerPixel() > 1.0f) {
        batchUseAveragedTexture(texture.id, 1.0f / batchUnitsPerPixel());
    } else {
        batchUseTexture(texture.id);
    }
    drawTextureQuad(texture, source, position, tint);
}

namespace {

// Draws the whole of `source` into `copy`, averaged, with the target, the
// camera and the waiting clear of the pass under way put back afterwards.
// Only while that pass has nothing in it.
void paintShrunkCopy(const TextureSlot& source, const TextureSlot& copy) {
    const GLuint framebuffer = batch.framebuffer;
    const int targetWidth = batch.targetWidth, targetHeight = batch.targetHeight;
    const PresentRect viewport = {batch.viewportX, batch.viewportY, batch.viewportWidth,
                                  batch.viewportHeight};
    const Affine camera = batch.camera;
    const bool clearPending = batch.clearPending;
    const bool passCoversTarget = batch.passCoversTarget;
    batch.clearPending = false;  // the clear belongs to the pass under way
    selectTarget(copy.framebuffer, copy.width, copy.height,
                 PresentRect{0, 0, copy.width, copy.height});
    batch.camera = Affine{static_cast<float>(copy.width) / static_cast<float>(source.width), 0.0f,
                          0.0f, static_cast<float>(copy.height) / static_cast<float>(source.height),
                          0.0f, 0.0f};
    chooseTexture(source.texture, Sampling::Averaged, true);
    // Row for row as the source holds them, so that the copy is read with
    // the same texture coordinates: a render texture's rows run the other way
    // up from the drawing's, so the source goes in flipped.
    constexpr Color kUntinted = {255, 255, 255, 255};
    const Texture2D whole = {1, source.width, source.height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    drawTextureQuad(whole, Rectangle{0.0f, 0.0f, float(source.width), -float(source.height)},
                    Vector2{0.0f, 0.0f}, kUntinted);
    batchFlush();
    selectTarget(framebuffer, targetWidth, targetHeight, viewport);
    batch.camera = camera;
    batch.clearPending = clearPending;
    batch.passCoversTarget = passCoversTarget;
}

// The GL texture to draw `texture` from at the target's scale when that is
// below 1:1; 0 when the copy cannot be had (the texture is then averaged as
// it is drawn).
GLuint shrunkCopyOf(unsigned int textureId) {
    const TextureSlot* source = textureSlot(textureId);
    const float scale = batchTargetScale();
    if (source == nullptr || source->texture == 0 || scale >= 1.0f || batch.count != 0) return 0;
    const int width = std::max(1, static_cast<int>(std::ceil(source->width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(source->height * scale)));
    const bool sameCopy = shrunk.source == textureId && shrunk.width == width &&
                          shrunk.height == height && textureSlot(shrunk.copy) != nullptr;
    if (sameCopy && shrunk.paints == source->paints && shrunk.resets == GetGraphicsResetCount()) {
        return textureSlot(shrunk.copy)->texture;
    }
    if (!sameCopy) {
        forgetShrunkCopy();
        // Unflushed: the pass under way keeps its clear and its veil.
        const unsigned int copy = makeRenderTexture(width, height, true);
        if (copy == 0) return 0;
        shrunk = ShrunkCopy{textureId, copy, width, height, 0, 0};
    }
    const TextureSlot* copy = textureSlot(shrunk.copy);
    if (copy == nullptr || copy->framebuffer == 0) return 0;
    paintShrunkCopy(*source, *copy);
    shrunk.paints = source->paints;
    shrunk.resets = GetGraphicsResetCount();
    return copy->texture;
}

}  // namespace

void DrawTextureRecOpaque(Texture2D texture, Rectangle source, Vector2 position) {
    if (!batch.ready || texture.id == 0) return;
    constexpr Color kUntinted = {255, 255, 255, 255};
    Vector2 far = {position.x + std::fabs(source.width), position.y + std::fabs(source.height)};
    if (batch.count == 0 && coversTarget(position, far)) {
        batch.clearPending = false;
        batch.passCoversTarget = true;
    }
    const float unitsPerPixel = batchUnitsPerPixel();
    const GLuint copy = unitsPerPixel > 1.0f && batchKeepsAxes() ? shrunkCopyOf(texture.id) : 0;
    if (copy != 0) {
        chooseTexture(copy, Sampling::Sampled, true);
    } else {
        chooseTexture(glTextureOf(texture.id),
                      unitsPerPixel > 1.0f ? averagedAt(1.0f / unitsPerPixel) : Sampling::Sampled,
                      true);
    }
    drawTextureQuad(texture, source, position, kUntinted);
}

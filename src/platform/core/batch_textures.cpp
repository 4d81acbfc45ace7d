// The game's textures and render textures in the GL: made under a handle
// (texture_slots.h), read back, filtered, deleted, and drawn into (texture
// mode).
#include "platform/core/batch_gl.h"

// Claims the slot before making the GL texture, so a full table costs no GL object. Without a
// context, as without room, the result is 0, and makeRenderTexture counts on textureSlot giving
// null for that handle.
unsigned int batchCreateTexture(int width, int height, const unsigned char* rgba, bool nearest) {
    if (!batch.ready) return 0;
    const unsigned int handle = textureSlotAdd(TextureSlot{0, 0, width, height, nearest, false, rgba});
    if (handle == 0) {
        TraceLog(LOG_WARNING, "GL: no room for more than %d textures", kTextureSlotCount);
        return 0;
    }
    textureSlot(handle)->texture = makeTexture(width, height, rgba, nearest);
    return handle;
}

// Deleting a handle that has no slot does nothing, so a second delete of the same handle is
// harmless while the slot stays unused.
void batchDeleteTexture(unsigned int textureId) {
    TextureSlot* slot = textureSlot(textureId);
    if (slot == nullptr) return;
    forgetShrunkCopyOf(textureId);
    // Without a context (closed, or lost) the names are gone with it.
    if (batch.ready) {
        // The target must change before its framebuffer is deleted, or the batch would go on
        // naming a framebuffer that no longer exists.
        if (slot->framebuffer != 0 && slot->framebuffer == batch.framebuffer) batchTargetScene();
        // Runs still waiting may draw from it.
        batchFlush();
        // GL may give a deleted name to the next texture it makes. If the batch still remembered
        // the old number, it could mistake that new texture for the one already in use.
        if (slot->texture == batch.texture) {
            batch.texture = batch.whiteTexture;
            batch.sampling = Sampling::Sampled;
            batch.opaque = false;
        }
        if (slot->framebuffer != 0) glDeleteFramebuffers(1, &slot->framebuffer);
        if (slot->texture != 0) glDeleteTextures(1, &slot->texture);
    }
    // Comes last because the deletions above read through the slot pointer. It also runs without a
    // context, so the handle is freed either way.
    textureSlotRemove(textureId);
}

// Takes a GL texture name, not a handle. The caller vouches for the size, and rgbaOut must hold
// width * height * 4 bytes; on false nothing has been written to it.
bool readGlTexture(GLuint textureId, int width, int height, unsigned char* rgbaOut) {
    if (!batch.ready || textureId == 0 || width <= 0 || height <= 0 ||
        glIsTexture(textureId) != GL_TRUE) {
        return false;
    }
    // Runs still waiting may draw into this very texture, so they have to land before its pixels
    // are read.
    batchFlush();
    // Through a framebuffer: WebGL 2 cannot read a texture, nor ask its size.
    GLuint fbo = makeTextureFramebuffer(textureId);
    bool ok = fbo != 0;
    if (ok) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaOut);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
    }
    // Reached on failure too, since the attempt to make the framebuffer may already have changed
    // what is bound.
    rebindTarget();
    return ok;
}

bool batchReadTexture(unsigned int textureId, int width, int height, unsigned char* rgbaOut) {
    const TextureSlot* slot = textureSlot(textureId);
    return slot != nullptr && readGlTexture(slot->texture, width, height, rgbaOut);
}

// A handle without a framebuffer, such as a plain texture's, is ignored, and drawing stays on the
// current target.
void BeginTextureMode(RenderTexture2D target) {
    TextureSlot* slot = textureSlot(target.id);
    if (!batch.ready || slot == nullptr || slot->framebuffer == 0) return;
    ++slot->paints;
    batchTargetFramebuffer(slot->framebuffer, slot->width, slot->height);
    batchResetCamera();
}

// Goes back to the scene whatever was the target before, so texture modes do not nest: ending an
// inner one does not return to the outer one.
void EndTextureMode() {
    batchTargetScene();
    batchResetCamera();
}

unsigned int makeRenderTexture(int width, int height, bool nearest) {
    const unsigned int handle = batchCreateTexture(width, height, nullptr, nearest);
    TextureSlot* slot = textureSlot(handle);
    if (slot == nullptr) return 0;
    slot->renderTarget = true;
    const bool complete = makeRenderTarget(*slot);
    rebindTarget();
    if (!complete) {
        // The slot is already filled in, so the ordinary delete clears away whatever was made for
        // it.
        batchDeleteTexture(handle);
        TraceLog(LOG_WARNING, "FBO: render texture %d x %d not complete", width, height);
        return 0;
    }
    return handle;
}

RenderTexture2D LoadRenderTexture(int width, int height) {
    RenderTexture2D target = {};
    if (!batch.ready || width <= 0 || height <= 0) {
        TraceLog(LOG_WARNING, "FBO: render texture %d x %d not made (no window)", width, height);
        return target;
    }
    batchFlush();
    const unsigned int handle = makeRenderTexture(width, height, false);
    if (handle == 0) return target;
    target.id = handle;
    // One handle names both the target and its colour texture, so a single delete ends both.
    target.texture = Texture2D{handle, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    return target;
}

void SetTextureFilter(Texture2D texture, int filter) {
    TextureSlot* slot = textureSlot(texture.id);
    if (!batch.ready || slot == nullptr) return;
    // The filter belongs to the texture and not to a run, so runs recorded under the old filter
    // must be drawn before it changes.
    batchFlush();
    // Any filter other than point counts as linear.
    slot->nearest = filter == TEXTURE_FILTER_POINT;
    GLint glFilter = slot->nearest ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, slot->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UnloadRenderTexture(RenderTexture2D target) { batchDeleteTexture(target.id); }

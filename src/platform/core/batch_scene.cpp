// Where the batch draws and how the frame reaches the window: the current
// target (the scene or a render texture), the scene drawn straight onto the
// window's picture rectangle or into a buffer of its own that presentScene
// scales on, the black bars round the picture, and the copies of presented
// frames that tests read.
#include "platform/core/batch_gl.h"

#include <algorithm>

namespace {

// Turning this on takes effect at the next batchFitScene, through fitWindowStandIn; turning it off
// lets the copy go at once (batchKeepPresentedFrames).
bool presentedFramesKept = false;  // copy each presented frame for batchReadPresentedFrame

// Leaves fbo bound, so the caller has to finish with rebindTarget.
bool framebufferComplete(GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

// Puts GL back to what the batch fields say, after code that bound other framebuffers for a copy,
// a check or a clear.
void rebindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, batch.framebuffer);
    glViewport(batch.viewportX, batch.viewportY, batch.viewportWidth, batch.viewportHeight);
}

// width and height are the units that drawing is given in, pixels the part of the framebuffer they
// land on, rows counted from the bottom. An 800 x 600 target on 1600 x 1200 pixels gives a
// batchTargetScale of 2.
void selectTarget(GLuint framebuffer, int width, int height, const PresentRect& pixels) {
    if (framebuffer == batch.framebuffer && width == batch.targetWidth &&
        height == batch.targetHeight && pixels.x == batch.viewportX &&
        pixels.y == batch.viewportY && pixels.width == batch.viewportWidth &&
        pixels.height == batch.viewportHeight) {
        return;
    }
    // Before the fields change: the waiting triangles belong to the old target, and their
    // transform is worked out from its width and height.
    batchFlush();
    batch.framebuffer = framebuffer;
    batch.targetWidth = width;
    batch.targetHeight = height;
    batch.viewportX = pixels.x;
    batch.viewportY = pixels.y;
    batch.viewportWidth = pixels.width;
    batch.viewportHeight = pixels.height;
    rebindTarget();
}

namespace {

// The scene's target: the window's picture rectangle, or the scene buffer.
PresentRect scenePixels() {
    if (batch.direct) return batch.windowViewport;
    return PresentRect{0, 0, batch.bufferWidth, batch.bufferHeight};
}

PixelSize sceneLimit() {
    PixelSize limit = {std::min(batch.glLimitWidth, kMaxSceneScale * batch.sceneWidth),
                       std::min(batch.glLimitHeight, kMaxSceneScale * batch.sceneHeight)};
    // Both sides must be positive for the asked limit to count; a zero or less in either lifts it.
    if (batch.askedLimitWidth > 0 && batch.askedLimitHeight > 0) {
        limit.width = std::min(limit.width, batch.askedLimitWidth);
        limit.height = std::min(limit.height, batch.askedLimitHeight);
    }
    return limit;
}

// Copies the scene buffer, resolved, onto framebuffer fbo of dstWidth x dstHeight.
void showScene(GLuint fbo, int dstWidth, int dstHeight) {
    PresentRect r = fitPresentRect(batch.sceneWidth, batch.sceneHeight, dstWidth, dstHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    if (r.width != dstWidth || r.height != dstHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Tested after the clear, so a destination with no room for the picture still turns black.
    if (r.width <= 0) return;
    PixelSize buffer = {batch.bufferWidth, batch.bufferHeight};
    // With 1000 rows, r.y 100 and a height of 700, the picture starts at row 200 from the bottom.
    int bottom = dstHeight - r.y - r.height;  // GL counts rows from the bottom
    glBindFramebuffer(GL_READ_FRAMEBUFFER, batch.resolveFramebuffer);
    glBlitFramebuffer(0, 0, buffer.width, buffer.height, r.x, bottom, r.x + r.width,
                      bottom + r.height, GL_COLOR_BUFFER_BIT,
                      presentsAtWholeScale(buffer, r) ? GL_NEAREST : GL_LINEAR);
}

// Black bars round a picture drawn straight onto the window: everything of
// the drawable outside the viewport. The game's clear reached them too.
void clearBars(int dstWidth, int dstHeight) {
    const PresentRect& v = batch.windowViewport;
    if (v.x == 0 && v.y == 0 && v.width == dstWidth && v.height == dstHeight) return;
    // The side bars take the full height and the other two only the picture's width, so none
    // overlap. In a 1000 x 800 drawable with the viewport at 100, 50 of 800 x 700, the sides are
    // 100 wide at x 0 and 900, and the others 50 high at y 0 and 750.
    const PresentRect bars[] = {
        {0, 0, v.x, dstHeight},
        {v.x + v.width, 0, dstWidth - v.x - v.width, dstHeight},
        {v.x, 0, v.width, v.y},
        {v.x, v.y + v.height, v.width, dstHeight - v.y - v.height},
    };
    glBindFramebuffer(GL_FRAMEBUFFER, batch.windowFramebuffer);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear ignores the viewport and heeds only the scissor; left on, the scissor would also cut
    // the clears batchFlush makes later.
    glEnable(GL_SCISSOR_TEST);
    for (const PresentRect& bar : bars) {
        // A picture that touches an edge leaves a bar of no size there, and glScissor rejects
        // negative sizes.
        if (bar.width <= 0 || bar.height <= 0) continue;
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

void queryGlLimits() {
    GLint textureSize = 0;
    GLint renderbufferSize = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // The scene's storage may be a texture and a renderbuffer of the same size, so the smaller of
    // the two limits holds for both.
    int side = std::min(textureSize, renderbufferSize);
    batch.glLimitWidth = std::min(side, viewport[0]);
    batch.glLimitHeight = std::min(side, viewport[1]);
}

// Gives the existing texture and renderbuffer new storage, which loses their contents, so
// batchFitScene flushes first. The framebuffers keep their attachments and ids.
bool sizeSceneBuffers(int width, int height) {
    // Clears out errors raised earlier, so that the check below answers for these allocations
    // alone.
    takeGlErrors();
    if (batch.resolveTexture == 0) {
        batch.resolveTexture = makeTexture(width, height, nullptr, false);
        batch.resolveFramebuffer = makeTextureFramebuffer(batch.resolveTexture);
    }
    glBindTexture(GL_TEXTURE_2D, batch.resolveTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (batch.msaaRenderbuffer != 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, batch.msaaRenderbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kMsaaSamples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    bool ok = takeGlErrors() == 0 && batch.resolveFramebuffer != 0 &&
              framebufferComplete(batch.resolveFramebuffer) &&
              (batch.msaaFramebuffer == 0 || framebufferComplete(batch.msaaFramebuffer));
    // Recorded on failure too; batchFitScene then tries again with the drawing size, which
    // overwrites them.
    batch.bufferWidth = width;
    batch.bufferHeight = height;
    rebindTarget();
    return ok;
}

// Tests that look at what was presented have the frames drawn into a
// stand-in for the window's framebuffer, of the drawable's size, and read
// that: the window's own back buffer is undefined after a swap, and the
// offscreen video driver's keeps the size the window opened with.
void fitWindowStandIn(int width, int height) {
    if (!presentedFramesKept) {
        batch.windowFramebuffer = 0;
        return;
    }
    if (batch.keptTexture == 0 || batch.keptWidth != width || batch.keptHeight != height) {
        batchFlush();
        // Noted before the ids are replaced: the new framebuffer may get another id, and
        // batch.framebuffer would go on naming the deleted one.
        bool current = batch.keptFramebuffer != 0 && batch.framebuffer == batch.keptFramebuffer;
        if (batch.keptFramebuffer != 0) glDeleteFramebuffers(1, &batch.keptFramebuffer);
        if (batch.keptTexture != 0) glDeleteTextures(1, &batch.keptTexture);
        batch.keptTexture = makeTexture(width, height, nullptr, false);
        batch.keptFramebuffer = makeTextureFramebuffer(batch.keptTexture);
        batch.keptWidth = width;
        batch.keptHeight = height;
        // Equal ids mean the scene is drawn straight onto the window. windowFramebuffer still
        // holds the old id here, so this has to come before it is updated below.
        if (batch.sceneFramebuffer == batch.windowFramebuffer) {
            batch.sceneFramebuffer = batch.keptFramebuffer;
        }
        if (current) batch.framebuffer = batch.keptFramebuffer;
        rebindTarget();
    }
    batch.windowFramebuffer = batch.keptFramebuffer;
}

void batchTargetFramebuffer(unsigned int framebufferId, int width, int height) {
    if (!batch.ready) return;
    selectTarget(framebufferId, width, height, PresentRect{0, 0, width, height});
}

void batchTargetScene() {
    if (!batch.ready) return;
    selectTarget(batch.sceneFramebuffer, batch.sceneWidth, batch.sceneHeight, scenePixels());
}

// Chooses between drawing straight onto the window and drawing into a buffer, for a drawable of
// this size. presentScene relies on the choice, so it should get the same size. With no room for a
// picture, the previous choice stands.
void batchFitScene(int dstWidth, int dstHeight) {
    if (!batch.ready) return;
    PresentRect picture = fitPresentRect(batch.sceneWidth, batch.sceneHeight, dstWidth, dstHeight);
    if (picture.width <= 0) return;
    PixelSize want = sceneSizeFor(PixelSize{batch.sceneWidth, batch.sceneHeight}, picture,
                                  sceneLimit());
    // Asked before fitWindowStandIn and the code below change sceneFramebuffer; afterwards the
    // comparison could fail although the scene is the current target.
    bool sceneSelected = batch.framebuffer == batch.sceneFramebuffer;
    fitWindowStandIn(dstWidth, dstHeight);
    // Direct only when the wanted size is exactly the picture's, so nothing needs scaling, and
    // there are no samples to resolve. If a limit holds the scene below the picture, it goes
    // through the buffer.
    if (!batch.multisampled && want.width == picture.width && want.height == picture.height) {
        // GL counts rows from the bottom.
        PresentRect viewport = {picture.x, dstHeight - picture.y - picture.height, picture.width,
                                picture.height};
        batch.direct = true;
        batch.sceneFramebuffer = batch.windowFramebuffer;
        batch.windowViewport = viewport;
        batch.bufferWidth = picture.width;
        batch.bufferHeight = picture.height;
        // No flush is needed before this: selectTarget sends the waiting triangles to the old
        // target before it switches.
        if (sceneSelected) batchTargetScene();
        return;
    }
    // Drawing direct sets bufferWidth and bufferHeight without allocating anything, so after it
    // equal sizes don't prove that the buffers have that size.
    if (!batch.direct && want.width == batch.bufferWidth && want.height == batch.bufferHeight) return;
    batchFlush();
    batch.direct = false;
    if (!sizeSceneBuffers(want.width, want.height)) {
        // Out of video memory, most likely: stay at the drawing size from now on
        // and let presenting scale, rather than retry every frame.
        TraceLog(LOG_WARNING, "GL: the %d x %d frame buffer could not be made, drawing at %d x %d",
                 want.width, want.height, batch.sceneWidth, batch.sceneHeight);
        // sceneLimit reads these, so later calls want no more than the drawing size and return
        // early above.
        batch.glLimitWidth = batch.sceneWidth;
        batch.glLimitHeight = batch.sceneHeight;
        if (!sizeSceneBuffers(batch.sceneWidth, batch.sceneHeight)) {
            TraceLog(LOG_WARNING, "GL: the %d x %d frame buffer could not be made again either",
                     batch.sceneWidth, batch.sceneHeight);
        }
    }
    batch.sceneFramebuffer =
        batch.msaaFramebuffer != 0 ? batch.msaaFramebuffer : batch.resolveFramebuffer;
    // Needed even if the framebuffer id is unchanged, because the viewport has to follow the new
    // buffer size.
    if (sceneSelected) batchTargetScene();
}

PixelSize batchSceneBufferSize() { return PixelSize{batch.bufferWidth, batch.bufferHeight}; }

// Only stored here; the next batchFitScene applies it.
void batchLimitScene(int maxWidth, int maxHeight) {
    batch.askedLimitWidth = maxWidth;
    batch.askedLimitHeight = maxHeight;
}

void presentScene(int dstWidth, int dstHeight) {
    if (!batch.ready) return;
    batchFlush();
    if (batch.direct) {
        clearBars(dstWidth, dstHeight);
    } else {
        // GL doesn't scale while it resolves samples, so they are resolved at equal size first and
        // showScene scales the result.
        if (batch.msaaFramebuffer != 0) {
            int bw = batch.bufferWidth;
            int bh = batch.bufferHeight;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, batch.msaaFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, batch.resolveFramebuffer);
            glBlitFramebuffer(0, 0, bw, bh, 0, 0, bw, bh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        showScene(batch.windowFramebuffer, dstWidth, dstHeight);
    }
    batch.presentedWidth = dstWidth;
    batch.presentedHeight = dstHeight;
    rebindTarget();
}

PixelSize batchPresentedSize() { return PixelSize{batch.presentedWidth, batch.presentedHeight}; }

// Reads the kept copy if there is one, and otherwise composes the frame again from the scene
// buffer. It does not scale, so any size but the last presented one is refused.
bool batchReadPresentedFrame(unsigned char* rgbaOut, int width, int height) {
    if (!batch.ready || width <= 0 || height <= 0 || width != batch.presentedWidth ||
        height != batch.presentedHeight) {
        return false;
    }
    batchFlush();
    if (batch.windowFramebuffer != 0 && batch.keptWidth == width && batch.keptHeight == height) {
        return readGlTexture(batch.keptTexture, width, height, rgbaOut);
    }
    // Drawn straight onto the window, the frame is gone once swapped.
    if (batch.direct) return false;
    // Without multisampling the scene is drawn into the very buffer showScene reads, so anything
    // drawn since presentScene shows up too: read before starting the next frame.
    GLuint texture = makeTexture(width, height, nullptr, false);
    GLuint fbo = makeTextureFramebuffer(texture);
    bool ok = fbo != 0;
    if (ok) {
        showScene(fbo, width, height);
        ok = readGlTexture(texture, width, height, rgbaOut);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
    }
    glDeleteTextures(1, &texture);
    rebindTarget();
    return ok;
}

void batchKeepPresentedFrames(bool keep) {
    presentedFramesKept = keep;
    if (keep || !batch.ready) return;
    batchFlush();
    // Both comparisons need the old windowFramebuffer, so it is zeroed only after them; otherwise
    // the batch would go on drawing to a deleted framebuffer.
    if (batch.sceneFramebuffer == batch.windowFramebuffer) batch.sceneFramebuffer = 0;
    if (batch.framebuffer == batch.windowFramebuffer) batch.framebuffer = 0;
    batch.windowFramebuffer = 0;
    if (batch.keptFramebuffer != 0) glDeleteFramebuffers(1, &batch.keptFramebuffer);
    if (batch.keptTexture != 0) glDeleteTextures(1, &batch.keptTexture);
    // Zeroed ids make fitWindowStandIn build a new copy if keeping is turned on again.
    batch.keptFramebuffer = 0;
    batch.keptTexture = 0;
    batch.keptWidth = 0;
    batch.keptHeight = 0;
    rebindTarget();
}

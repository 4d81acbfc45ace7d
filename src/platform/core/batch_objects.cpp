// The GL objects of the batch over their life: made when the window opens
// (batchInit) and made again when a browser gives a lost context back
// (batchRestoreContext), from what the batch record keeps; deleted when the
// window closes. The programs, the vertex buffer and array, the white
// texture, the scene's buffers and the game's textures and render textures.
#include "platform/core/batch_gl.h"

#include <cstddef>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Batch batch;

namespace {

// Chosen by tests and benchmarks, before or after the window opens, so they
// outlive the batch record.
bool multisamplingChosen = false;
// A browser took the GL context away: every GL name is forgotten until it
// gives it back. The count of times it did is GetGraphicsResetCount.
bool contextLost = false;
int graphicsResets = 0;

}  // namespace

GLuint makeTexture(int width, int height, const unsigned char* rgba, bool nearest) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

GLuint makeTextureFramebuffer(GLuint texture) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    return fbo;
}

bool makeRenderTarget(TextureSlot& slot) {
    slot.framebuffer = makeTextureFramebuffer(slot.texture);
    if (slot.framebuffer == 0) return false;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

int takeGlErrors() {
    int count = 0;
    while (count < 64 && glGetError() != GL_NO_ERROR) ++count;
    return count;
}

namespace {

// A 4-sample colour buffer for the scene; false (nothing kept) when the
// driver refuses it, and the scene is then drawn single-sample.
bool makeMsaaScene(int width, int height) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples < kMsaaSamples) return false;
    takeGlErrors();
    glGenRenderbuffers(1, &batch.msaaRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, batch.msaaRenderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kMsaaSamples, GL_RGBA8, width, height);
    GLint samples = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    bool ok = glGetError() == GL_NO_ERROR && samples >= kMsaaSamples;
    if (ok) {
        glGenFramebuffers(1, &batch.msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, batch.msaaFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  batch.msaaRenderbuffer);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        if (batch.msaaFramebuffer != 0) glDeleteFramebuffers(1, &batch.msaaFramebuffer);
        glDeleteRenderbuffers(1, &batch.msaaRenderbuffer);
        batch.msaaFramebuffer = 0;
        batch.msaaRenderbuffer = 0;
        return false;
    }
    batch.sceneSamples = samples;
    return true;
}

void deleteGlObjects() {
    if (batch.msaaFramebuffer != 0) glDeleteFramebuffers(1, &batch.msaaFramebuffer);
    if (batch.msaaRenderbuffer != 0) glDeleteRenderbuffers(1, &batch.msaaRenderbuffer);
    if (batch.resolveFramebuffer != 0) glDeleteFramebuffers(1, &batch.resolveFramebuffer);
    if (batch.resolveTexture != 0) glDeleteTextures(1, &batch.resolveTexture);
    if (batch.keptFramebuffer != 0) glDeleteFramebuffers(1, &batch.keptFramebuffer);
    if (batch.keptTexture != 0) glDeleteTextures(1, &batch.keptTexture);
    if (batch.whiteTexture != 0) glDeleteTextures(1, &batch.whiteTexture);
    if (batch.vertexBuffer != 0) glDeleteBuffers(1, &batch.vertexBuffer);
    if (batch.vertexArray != 0) glDeleteVertexArrays(1, &batch.vertexArray);
    for (auto& kind : batch.shaders) {
        for (auto& veil : kind) {
            for (ShaderProgram& shader : veil) {
                if (shader.id != 0) glDeleteProgram(shader.id);
            }
        }
    }
}

void resetBatchRecord() {
    // Field by field: the vertex array is half a megabyte and needs no clearing.
    batch.ready = false;
    for (auto& kind : batch.shaders) {
        for (auto& veil : kind) {
            for (ShaderProgram& shader : veil) shader = ShaderProgram{0, -1, -1, -1};
        }
    }
    batch.vertexArray = 0;
    batch.vertexBuffer = 0;
    batch.whiteTexture = 0;
    batch.count = 0;
    batch.runCount = 0;
    batch.runStart = 0;
    batch.taken = 0;
    batch.pendingArea = 0.0;
    batch.pixelsFilled = 0.0;
    batch.drawCalls = 0;
    batch.texture = 0;
    batch.camera = kIdentity;
    batch.opaque = false;
    batch.sampling = Sampling::Sampled;
    batch.clearPending = false;
    batch.clearColor = Color{0, 0, 0, 0};
    batch.passCoversTarget = false;
    batch.framebuffer = 0;
    batch.targetWidth = 0;
    batch.targetHeight = 0;
    batch.viewportX = 0;
    batch.viewportY = 0;
    batch.viewportWidth = 0;
    batch.viewportHeight = 0;
    batch.sceneWidth = 0;
    batch.sceneHeight = 0;
    batch.bufferWidth = 0;
    batch.bufferHeight = 0;
    batch.glLimitWidth = 0;
    batch.glLimitHeight = 0;
    batch.askedLimitWidth = 0;
    batch.askedLimitHeight = 0;
    batch.presentedWidth = 0;
    batch.presentedHeight = 0;
    batch.sceneSamples = 0;
    batch.smoothEdges = false;
    batch.multisampled = false;
    batch.direct = false;
    batch.windowViewport = PresentRect{0, 0, 0, 0};
    batch.sceneFramebuffer = 0;
    batch.msaaRenderbuffer = 0;
    batch.msaaFramebuffer = 0;
    batch.resolveFramebuffer = 0;
    batch.resolveTexture = 0;
    batch.windowFramebuffer = 0;
    batch.keptFramebuffer = 0;
    batch.keptTexture = 0;
    batch.keptWidth = 0;
    batch.keptHeight = 0;
}

// A GL driver that rasterises on the CPU may allocate large blocks for every
// frame and free them afterwards. By default glibc hands large freed blocks
// straight back to the system, so each frame would pay for fresh pages (page
// faults and zeroing; BM_WindowFrameBusy shows it). Freed memory is kept for
// reuse instead, up to the size glibc allows; the heap then stays at its
// largest frame's size.
void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
    constexpr int kKeepBytes = 32 << 20;  // glibc's largest mmap threshold on 64 bits
    mallopt(M_MMAP_THRESHOLD, kKeepBytes);
    mallopt(M_TRIM_THRESHOLD, kKeepBytes);
#endif
}

// What the batch is asked to be, which outlives its GL objects: a lost
// context's replacement is made from it.
void startBatchRecord(int sceneWidth, int sceneHeight, bool multisampled, bool smoothEdges) {
    resetBatchRecord();
    batch.sceneWidth = sceneWidth;
    batch.sceneHeight = sceneHeight;
    batch.bufferWidth = sceneWidth;
    batch.bufferHeight = sceneHeight;
    batch.multisampled = multisampled;
    batch.smoothEdges = smoothEdges;
}

// The game's textures and render textures, again, from what their slots
// keep: images uploaded anew, render textures cleared.
void remakeTextures() {
    for (unsigned int h = nextTextureSlot(0); h != 0; h = nextTextureSlot(h)) {
        TextureSlot& slot = *textureSlot(h);
        slot.texture = makeTexture(slot.width, slot.height, slot.pixels, slot.nearest);
        if (slot.renderTarget && !makeRenderTarget(slot)) {
            TraceLog(LOG_WARNING, "FBO: render texture %d x %d not complete", slot.width,
                     slot.height);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Every GL object the layer owns, made from what it keeps: the programs, the
// vertex buffer and array, the white texture, the scene's buffers and the
// game's textures and render textures. Who calls: batchInit, and
// batchRestoreContext once a lost context is back. False, with nothing left
// behind, when the programs or the first scene buffer cannot be made.
bool createGlObjects() {
    const int sceneWidth = batch.sceneWidth;
    const int sceneHeight = batch.sceneHeight;
    if (!makeShaderPrograms()) {
        deleteGlObjects();
        resetBatchRecord();
        return false;
    }

    glGenVertexArrays(1, &batch.vertexArray);
    glBindVertexArray(batch.vertexArray);
    glGenBuffers(1, &batch.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof batch.vertices, nullptr, GL_STREAM_DRAW);
    constexpr GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, s)));

    const unsigned char white[4] = {255, 255, 255, 255};
    batch.whiteTexture = makeTexture(1, 1, white, true);

    if (batch.multisampled) {
        if (!sizeSceneBuffers(sceneWidth, sceneHeight)) {
            TraceLog(LOG_WARNING, "GL: the %d x %d frame buffer could not be made", sceneWidth,
                     sceneHeight);
            deleteGlObjects();
            resetBatchRecord();
            return false;
        }
        batch.sceneFramebuffer = batch.resolveFramebuffer;
        if (makeMsaaScene(sceneWidth, sceneHeight)) batch.sceneFramebuffer = batch.msaaFramebuffer;
    } else {
        batch.direct = true;
        batch.windowViewport = PresentRect{0, 0, sceneWidth, sceneHeight};
        fitWindowStandIn(sceneWidth, sceneHeight);
        batch.sceneFramebuffer = batch.windowFramebuffer;
    }

    queryGlLimits();
    remakeTextures();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: see kPremultiplyFunction (batch_shaders.cpp)

    batch.ready = true;
    batch.texture = batch.whiteTexture;
    batchTargetScene();
    batchClear(Color{0, 0, 0, 255});

    TraceLog(LOG_INFO, "GL: %s, OpenGL %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
             reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    if (batch.sceneSamples > 0) {
        TraceLog(LOG_INFO, "GL: MSAA on, %d samples", batch.sceneSamples);
    } else if (batch.multisampled) {
        TraceLog(LOG_WARNING, "GL: 4x MSAA refused, drawing without it");
    } else {
        TraceLog(LOG_INFO, "GL: smooth edges %s", batch.smoothEdges ? "on" : "off");
    }
    return true;
}

}  // namespace

bool batchInit(int sceneWidth, int sceneHeight, bool msaaWanted) {
    keepFreedMemoryForReuse();
    const bool multisampled = msaaWanted && multisamplingChosen;
    startBatchRecord(sceneWidth, sceneHeight, multisampled, msaaWanted && !multisampled);
    contextLost = false;
    return createGlObjects();
}

void batchShutdown() {
    // Textures do not outlive their window.
    for (unsigned int h = nextTextureSlot(0); h != 0; h = nextTextureSlot(0)) batchDeleteTexture(h);
    contextLost = false;
    if (!batch.ready) return;
    batch.count = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    deleteGlObjects();
    resetBatchRecord();
}

void batchLoseContext() {
    if (!batch.ready) return;
    const Batch& b = batch;
    const PixelSize asked = {b.askedLimitWidth, b.askedLimitHeight};
    startBatchRecord(b.sceneWidth, b.sceneHeight, b.multisampled, b.smoothEdges);
    batch.askedLimitWidth = asked.width;
    batch.askedLimitHeight = asked.height;
    for (unsigned int h = nextTextureSlot(0); h != 0; h = nextTextureSlot(h)) {
        textureSlot(h)->texture = 0;
        textureSlot(h)->framebuffer = 0;
    }
    contextLost = true;
}

bool batchRestoreContext() {
    if (!contextLost) return batch.ready;
    if (!createGlObjects()) return false;
    contextLost = false;
    ++graphicsResets;
    return true;
}

int GetGraphicsResetCount() { return graphicsResets; }

bool batchReady() { return batch.ready; }

int batchSceneSamples() { return batch.sceneSamples; }

void batchChooseMultisampling(bool on) { multisamplingChosen = on; }

bool batchSmoothEdges() { return batch.smoothEdges; }

void batchFinish() {
    if (!batch.ready) return;
    batchFlush();
    glFinish();
}

int batchTakeGlErrors() { return batch.ready ? takeGlErrors() : 0; }

// The triangle batch on OpenGL 3.3 core: one shader, one streamed vertex
// buffer, a 1x1 white texture for shapes, and the scene framebuffer the
// frame is drawn into before presentScene copies it onto the window.
//
// Coordinates are pixels of the current target with y growing downward: the
// projection maps y = 0 to the top of the target, so a render texture holds
// its picture upside down in GL terms and reads back bottom row first.
//
// Colour blends as "source over" (SRC_ALPHA, ONE_MINUS_SRC_ALPHA); alpha
// blends as (ONE, ONE_MINUS_SRC_ALPHA), so anything drawn over an opaque
// background stays opaque and a read-back shows alpha 255 there.
#include "platform/batch.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int kVertexCapacity = 6 * 4096;  // vertices held before a forced flush
constexpr int kMsaaSamples = 4;

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vTexCoord) * vColor;
}
)";

// screen = (a b; c d) * p + (tx, ty)
struct Affine {
    float a, b, c, d, tx, ty;
};

constexpr Affine kIdentity = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

bool sameAffine(const Affine& l, const Affine& r) {
    return l.a == r.a && l.b == r.b && l.c == r.c && l.d == r.d && l.tx == r.tx &&
           l.ty == r.ty;
}

struct Batch {
    bool ready;
    GLuint program;
    GLint transformLocation;
    GLuint vertexArray;
    GLuint vertexBuffer;
    GLuint whiteTexture;

    BatchVertex vertices[kVertexCapacity];
    int count;
    GLuint texture;  // texture of the pending triangles
    Affine camera;   // transform of the pending triangles

    GLuint framebuffer;  // current target
    int targetWidth;
    int targetHeight;

    int sceneWidth;
    int sceneHeight;
    int sceneSamples;             // 0: single-sample
    GLuint sceneFramebuffer;      // what the frame is drawn into
    GLuint msaaRenderbuffer;      // 0 when single-sample
    GLuint msaaFramebuffer;       // 0 when single-sample
    GLuint resolveFramebuffer;    // single-sample copy; the scene itself without MSAA
    GLuint resolveTexture;
};

Batch batch;

GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    TraceLog(LOG_WARNING, "GL: shader failed to compile: %s", log);
    glDeleteShader(shader);
    return 0;
}

GLuint linkProgram() {
    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[512] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            TraceLog(LOG_WARNING, "GL: shader failed to link: %s", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return program;
}

void drainGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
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

// A 4-sample colour buffer for the scene; false (nothing kept) when the
// driver refuses it, and the scene is then drawn single-sample.
bool makeMsaaScene(int width, int height) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples < kMsaaSamples) return false;
    drainGlErrors();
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
    if (batch.whiteTexture != 0) glDeleteTextures(1, &batch.whiteTexture);
    if (batch.vertexBuffer != 0) glDeleteBuffers(1, &batch.vertexBuffer);
    if (batch.vertexArray != 0) glDeleteVertexArrays(1, &batch.vertexArray);
    if (batch.program != 0) glDeleteProgram(batch.program);
}

void resetBatchRecord() {
    // Field by field: the vertex array is half a megabyte and needs no clearing.
    batch.ready = false;
    batch.program = 0;
    batch.transformLocation = -1;
    batch.vertexArray = 0;
    batch.vertexBuffer = 0;
    batch.whiteTexture = 0;
    batch.count = 0;
    batch.texture = 0;
    batch.camera = kIdentity;
    batch.framebuffer = 0;
    batch.targetWidth = 0;
    batch.targetHeight = 0;
    batch.sceneWidth = 0;
    batch.sceneHeight = 0;
    batch.sceneSamples = 0;
    batch.sceneFramebuffer = 0;
    batch.msaaRenderbuffer = 0;
    batch.msaaFramebuffer = 0;
    batch.resolveFramebuffer = 0;
    batch.resolveTexture = 0;
}

void bindTarget(GLuint framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void uploadTransform() {
    // Pixels of the target to clip space, y down; column-major.
    const Affine& m = batch.camera;
    float sx = 2.0f / static_cast<float>(batch.targetWidth);
    float sy = -2.0f / static_cast<float>(batch.targetHeight);
    const float matrix[16] = {
        sx * m.a, sy * m.c, 0.0f, 0.0f,
        sx * m.b, sy * m.d, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        sx * m.tx - 1.0f, sy * m.ty + 1.0f, 0.0f, 1.0f,
    };
    glUniformMatrix4fv(batch.transformLocation, 1, GL_FALSE, matrix);
}

}  // namespace

bool batchInit(int sceneWidth, int sceneHeight, bool msaaWanted) {
    resetBatchRecord();
    batch.sceneWidth = sceneWidth;
    batch.sceneHeight = sceneHeight;

    batch.program = linkProgram();
    if (batch.program == 0) {
        deleteGlObjects();
        resetBatchRecord();
        return false;
    }
    batch.transformLocation = glGetUniformLocation(batch.program, "uTransform");
    glUseProgram(batch.program);
    glUniform1i(glGetUniformLocation(batch.program, "uTexture"), 0);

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

    const unsigned char white[4] = {255, 255, 255, 255};
    batch.whiteTexture = batchCreateTexture(1, 1, white, true);

    batch.resolveTexture = batchCreateTexture(sceneWidth, sceneHeight, nullptr, false);
    batch.resolveFramebuffer = makeTextureFramebuffer(batch.resolveTexture);
    if (batch.resolveFramebuffer == 0) {
        TraceLog(LOG_WARNING, "GL: the %d x %d frame buffer could not be made", sceneWidth,
                 sceneHeight);
        deleteGlObjects();
        resetBatchRecord();
        return false;
    }
    batch.sceneFramebuffer = batch.resolveFramebuffer;
    if (msaaWanted && makeMsaaScene(sceneWidth, sceneHeight)) {
        batch.sceneFramebuffer = batch.msaaFramebuffer;
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    batch.ready = true;
    batch.texture = batch.whiteTexture;
    batch.framebuffer = batch.resolveFramebuffer;
    bindTarget(batch.framebuffer, sceneWidth, sceneHeight);
    batch.targetWidth = sceneWidth;
    batch.targetHeight = sceneHeight;
    batchClear(Color{0, 0, 0, 255});
    batchTargetScene();
    batchClear(Color{0, 0, 0, 255});

    TraceLog(LOG_INFO, "GL: %s, OpenGL %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
             reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    if (batch.sceneSamples > 0) {
        TraceLog(LOG_INFO, "GL: MSAA on, %d samples", batch.sceneSamples);
    } else if (msaaWanted) {
        TraceLog(LOG_WARNING, "GL: 4x MSAA refused, drawing without it");
    } else {
        TraceLog(LOG_INFO, "GL: MSAA off");
    }
    return true;
}

void batchShutdown() {
    if (!batch.ready) return;
    batch.count = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    deleteGlObjects();
    resetBatchRecord();
}

bool batchReady() { return batch.ready; }

int batchSceneSamples() { return batch.sceneSamples; }

void batchFlush() {
    if (!batch.ready || batch.count == 0) return;
    glUseProgram(batch.program);
    glBindVertexArray(batch.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertexBuffer);
    // Orphan the buffer so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, sizeof batch.vertices, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(batch.count) * static_cast<GLsizeiptr>(sizeof(BatchVertex)),
                    batch.vertices);
    uploadTransform();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, 0, batch.count);
    batch.count = 0;
}

void batchUseTexture(unsigned int textureId) {
    GLuint wanted = textureId != 0 ? textureId : batch.whiteTexture;
    if (wanted == batch.texture) return;
    batchFlush();
    batch.texture = wanted;
}

void batchTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    if (!batch.ready) return;
    if (batch.count + 3 > kVertexCapacity) batchFlush();
    BatchVertex* v = batch.vertices + batch.count;
    v[0] = a;
    v[1] = b;
    v[2] = c;
    batch.count += 3;
}

void batchSolidTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    batchUseTexture(0);
    batchTriangle(BatchVertex{a.x, a.y, 0.0f, 0.0f, color}, BatchVertex{b.x, b.y, 0.0f, 0.0f, color},
                  BatchVertex{c.x, c.y, 0.0f, 0.0f, color});
}

void batchSolidQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    batchSolidTriangle(a, b, c, color);
    batchSolidTriangle(a, c, d, color);
}

void batchSetCamera(Vector2 offset, Vector2 target, float rotationDeg, float zoom) {
    constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
    float cs = std::cos(rotationDeg * kRadiansPerDegree) * zoom;
    float sn = std::sin(rotationDeg * kRadiansPerDegree) * zoom;
    // y grows downward, so this rotation turns clockwise on screen.
    Affine m = {cs, -sn, sn, cs, 0.0f, 0.0f};
    m.tx = offset.x - (m.a * target.x + m.b * target.y);
    m.ty = offset.y - (m.c * target.x + m.d * target.y);
    if (sameAffine(m, batch.camera)) return;
    batchFlush();
    batch.camera = m;
}

void batchResetCamera() {
    if (sameAffine(kIdentity, batch.camera)) return;
    batchFlush();
    batch.camera = kIdentity;
}

void batchTargetFramebuffer(unsigned int framebufferId, int width, int height) {
    if (!batch.ready) return;
    if (framebufferId == batch.framebuffer && width == batch.targetWidth &&
        height == batch.targetHeight) {
        return;
    }
    batchFlush();
    batch.framebuffer = framebufferId;
    batch.targetWidth = width;
    batch.targetHeight = height;
    bindTarget(framebufferId, width, height);
}

void batchTargetScene() {
    batchTargetFramebuffer(batch.sceneFramebuffer, batch.sceneWidth, batch.sceneHeight);
}

void batchClear(Color color) {
    if (!batch.ready) return;
    batchFlush();
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

unsigned int batchCreateTexture(int width, int height, const unsigned char* rgba, bool nearest) {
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

void batchDeleteTexture(unsigned int textureId) {
    if (!batch.ready || textureId == 0) return;
    if (textureId == batch.texture) {
        batchFlush();
        batch.texture = batch.whiteTexture;
    }
    glDeleteTextures(1, &textureId);
}

bool batchReadTexture(unsigned int textureId, int width, int height, unsigned char* rgbaOut) {
    if (!batch.ready || textureId == 0 || glIsTexture(textureId) != GL_TRUE) return false;
    batchFlush();
    glBindTexture(GL_TEXTURE_2D, textureId);
    GLint realWidth = 0;
    GLint realHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &realWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &realHeight);
    bool ok = realWidth == width && realHeight == height;
    if (ok) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaOut);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return ok;
}

bool batchReadPresentedScene(unsigned char* rgbaOut) {
    return batchReadTexture(batch.resolveTexture, batch.sceneWidth, batch.sceneHeight, rgbaOut);
}

PresentRect fitPresentRect(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) {
        return PresentRect{0, 0, 0, 0};
    }
    int64_t sw = srcWidth;
    int64_t sh = srcHeight;
    int64_t dw = dstWidth;
    int64_t dh = dstHeight;
    int64_t w = dw;
    int64_t h = dh;
    if (dw * sh <= dh * sw) {
        h = (dw * sh * 2 + sw) / (sw * 2);  // width limits: bars above and below
    } else {
        w = (dh * sw * 2 + sh) / (sh * 2);  // height limits: bars left and right
    }
    return PresentRect{static_cast<int>((dw - w) / 2), static_cast<int>((dh - h) / 2),
                       static_cast<int>(w), static_cast<int>(h)};
}

void presentScene(int dstWidth, int dstHeight) {
    if (!batch.ready) return;
    batchFlush();
    int sw = batch.sceneWidth;
    int sh = batch.sceneHeight;
    if (batch.sceneFramebuffer != batch.resolveFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, batch.sceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, batch.resolveFramebuffer);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    PresentRect r = fitPresentRect(sw, sh, dstWidth, dstHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (r.width != dstWidth || r.height != dstHeight) {
        glViewport(0, 0, dstWidth, dstHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    bool sameSize = r.width == sw && r.height == sh;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, batch.resolveFramebuffer);
    glBlitFramebuffer(0, 0, sw, sh, r.x, r.y, r.x + r.width, r.y + r.height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    bindTarget(batch.framebuffer, batch.targetWidth, batch.targetHeight);
}

// ---- Drawing modes and render textures -------------------------------------

void ClearBackground(Color color) { batchClear(color); }

void BeginMode2D(Camera2D camera) {
    batchSetCamera(camera.offset, camera.target, camera.rotation, camera.zoom);
}

void EndMode2D() { batchResetCamera(); }

void BeginTextureMode(RenderTexture2D target) {
    if (!batch.ready || target.id == 0) return;
    batchTargetFramebuffer(target.id, target.texture.width, target.texture.height);
    batchResetCamera();
}

void EndTextureMode() {
    batchTargetScene();
    batchResetCamera();
}

RenderTexture2D LoadRenderTexture(int width, int height) {
    RenderTexture2D target = {};
    if (!batch.ready || width <= 0 || height <= 0) {
        TraceLog(LOG_WARNING, "FBO: render texture %d x %d not made (no window)", width, height);
        return target;
    }
    batchFlush();
    GLuint texture = batchCreateTexture(width, height, nullptr, false);
    GLuint fbo = makeTextureFramebuffer(texture);
    if (fbo == 0) {
        glDeleteTextures(1, &texture);
        bindTarget(batch.framebuffer, batch.targetWidth, batch.targetHeight);
        TraceLog(LOG_WARNING, "FBO: render texture %d x %d not complete", width, height);
        return target;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    bindTarget(batch.framebuffer, batch.targetWidth, batch.targetHeight);
    target.id = fbo;
    target.texture = Texture2D{texture, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    return target;
}

void UnloadRenderTexture(RenderTexture2D target) {
    if (!batch.ready || target.id == 0) return;
    if (target.id == batch.framebuffer) {
        batchTargetScene();
    }
    GLuint fbo = target.id;
    glDeleteFramebuffers(1, &fbo);
    batchDeleteTexture(target.texture.id);
}

// The triangle batch on OpenGL 3.3 core or WebGL 2 (gl_api.h): two shaders
// (shapes, and glyphs and textures) and one streamed vertex buffer; the 1x1
// white texture stands for "no texture" in the batch. The frame is
// drawn straight into the window's framebuffer, onto the picture's rectangle;
// a buffer of the layer's own (the scene buffer) is made only when the
// picture is shown at a size other than the one it is drawn at, and
// presentScene then scales it on.
//
// Smooth edges come from the shapes themselves (a one-pixel fringe fading to
// alpha 0, see shapes.cpp), not from multisampling: on a software GL a 4x
// multisampled buffer and its resolve cost three times the frame. The
// multisampled scene of old stays as a comparison for the benchmarks
// (batchChooseMultisampling).
//
// Coordinates are pixels of the current target with y growing downward: the
// projection maps y = 0 to the top of the target, so a render texture holds
// its picture upside down in GL terms and reads back bottom row first. For the
// scene those pixels are game pixels, while its buffer usually has as many
// pixels as the picture covers on the window: the projection and the viewport
// differ, and every shape is rasterised at the window's own resolution. A
// render texture is always drawn 1:1.
//
// Colour blends as "source over" (SRC_ALPHA, ONE_MINUS_SRC_ALPHA); alpha
// blends as (ONE, ONE_MINUS_SRC_ALPHA), so anything drawn over an opaque
// background stays opaque and a read-back shows alpha 255 there.
#include "platform/batch.h"

#include "platform/gl_api.h"
#include "platform/texture_slots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Vertices held before a forced flush: a whole busy frame, so that a veil
// over it finds it all still in the pass.
constexpr int kVertexCapacity = 6 * 8192;
// A software GL (llvmpipe) fills two triangles that make a rectangle upright
// on the target, with nothing but linear numbers across it, as one
// rectangle: no pixel along the diagonal is shaded twice, and only the
// border's blocks of pixels are tested. It pairs a draw's triangles from its
// first, two by two, and only in a draw of whole pairs that its vertex stage
// hands on in one piece, at most 4096 vertices. So every quad starts on a
// whole pair from its run's start (batchQuad), runs end on a whole pair, and
// a run is drawn in pieces of whole pairs under that size. A disc, a slab,
// a bar costs a third fewer instructions that way.
constexpr int kVerticesPerPair = 6;
constexpr int kVerticesPerDraw = 682 * kVerticesPerPair;
constexpr int kMsaaSamples = 4;
// The scene's buffer grows with the window up to three times the drawing size
// (3840 x 2160 for the game's 1280 x 720): a 4K screen is drawn 1:1, an 8K one
// is shown at an exact 2x. Beyond that the 4-sample buffer alone would pass
// 130 MB of video memory.
constexpr int kMaxSceneScale = 3;

// Bodies only: compileShader puts kGlslPrelude in front, and fragment
// shaders also kVeilFunction.
//
// PER_QUAD is what linkProgram defines for the colour and the last four
// numbers. A texture quad carries one tint (and one veil) at all four
// corners, so the textured shaders take them flat, as they are at the
// triangle's last vertex, and a software GL spends nothing on them per
// pixel: a twentieth of a busy frame, whose backdrop is one such quad over
// the screen. Shapes interpolate theirs: their edges' ramps, and the
// corner colours of a gradient. So do glyphs: a draw with anything flat
// loses llvmpipe's way of filling a quad as one rectangle (kVerticesPerPair),
// which saves a text far more than the flat tint does.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aCover;
uniform mat4 uTransform;
SCREEN_SPACE out vec2 vTexCoord;
PER_QUAD out vec4 vColor;
PER_QUAD out vec4 vCover;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    vCover = aCover;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// A veil drawn over the whole target (a flash, a panel's dimming) folded into
// what lies under it: each colour mixed toward the veil's by its amount, as
// blending the veil on top would leave it, so the veil itself is never drawn
// and costs no pass over the pixels. That is each colour times a keep plus an
// add. Opaque draws, which replace the alpha under them, take the veil's
// share of alpha too; blended ones leave it, as the cleared alpha under them
// took it.
//
// Where the veil goes depends on the shader (kVeilBy). A shape's colour is
// its vertices' colour, so the veil is folded into those and its shader is
// unchanged. llvmpipe draws an opaque texture (the backdrop) by a fast path
// that a shader doing more than sample, tint and add what the vertices carry
// falls off, at the price of a third of a frame: the textured shader's veiled
// kind takes the keep in the tint and the add in the numbers the shapes use
// for coverage. The averaged shader takes it from uniforms. Runs under no
// veil keep the plain kinds.
const char* const kNoVeilFunction = R"(
vec4 veiled(vec4 c) { return c; }
)";

// What a run writes (toTarget). A blended run hands the GL its colour
// premultiplied by its alpha, and the blend adds it to what is under it times
// one minus that alpha (GL_ONE, GL_ONE_MINUS_SRC_ALPHA): the same "over" as
// blending by the source alpha, for the colour and the alpha alike, and a
// fiftieth of a busy frame cheaper on llvmpipe than the colour and the alpha
// blended apart. An opaque run (blending off) writes its texels as they are.
const char* const kPremultiplyFunction = R"(
vec4 toTarget(vec4 c) { return vec4(c.rgb * c.a, c.a); }
)";
const char* const kAsItIsFunction = R"(
vec4 toTarget(vec4 c) { return c; }
)";
const char* const kVeilFunction = R"(
uniform vec4 uVeilKeep;
uniform vec4 uVeilAdd;
vec4 veiled(vec4 c) {
    return c * uVeilKeep + uVeilAdd;
}
)";

// Glyphs and textures; veiled by the vertices.
const char* const kTexturedVeiledFragmentShader = R"(
SCREEN_SPACE in vec2 vTexCoord;
flat in vec4 vColor;
flat in vec4 vCover;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = toTarget(texture(uTexture, vTexCoord) * vColor + vCover);
}
)";

// Glyphs and textures.
const char* const kTexturedFragmentShader = R"(
SCREEN_SPACE in vec2 vTexCoord;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = toTarget(veiled(texture(uTexture, vTexCoord) * vColor));
}
)";

// Glyphs, and textures drawn smaller than 1:1: each pixel takes the average
// of the texels its square covers, weighted by how much of each it covers,
// the picture a full-size drawing box-filtered down would show. So strokes
// of the bitmap font never drop out below full size, and above it every
// stroke keeps the same weight, with soft edges where it falls between
// pixels. Up to 4 x 4 texels: a pixel's square is at most 3 texels wide (the
// game draws no text smaller than font size 10 below 0.3 of full size).
//
// Both averaging shaders start with kAveraging (the tint interpolated, see
// kVertexShader): the texels are summed with their colours premultiplied by
// alpha, so a glyph's transparent surround lends it no colour, and the sum
// over the pixel's w.x by w.y square becomes the pixel's colour, tinted and
// veiled.
const char* const kAveraging = R"(
SCREEN_SPACE in vec2 vTexCoord;
SCREEN_SPACE in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
vec4 premultiplied(ivec2 texel) {
    vec4 c = texelFetch(uTexture, texel, 0);
    return vec4(c.rgb * c.a, c.a);
}
vec4 averaged(vec4 sum, vec2 w) {
    sum /= w.x * w.y;
    vec3 rgb = sum.a > 0.0 ? sum.rgb / sum.a : vec3(0.0);
    return toTarget(veiled(vec4(rgb, sum.a) * vColor));
}
)";

const char* const kAveragedFragmentShader = R"(
void main() {
    vec2 size = vec2(textureSize(uTexture, 0));
    vec2 t = vTexCoord * size;
    vec2 w = clamp(fwidth(t), vec2(1.0 / 64.0), vec2(3.0));
    vec2 lo = t - 0.5 * w;
    vec2 hi = t + 0.5 * w;
    ivec2 first = ivec2(floor(lo));
    ivec2 limit = ivec2(size) - 1;
    vec4 sum = vec4(0.0);
    for (int j = 0; j < 4; ++j) {
        float y = float(first.y + j);
        float wy = min(hi.y, y + 1.0) - max(lo.y, y);
        if (wy <= 0.0) break;
        for (int i = 0; i < 4; ++i) {
            float x = float(first.x + i);
            float wx = min(hi.x, x + 1.0) - max(lo.x, x);
            if (wx <= 0.0) break;
            sum += wx * wy * premultiplied(clamp(ivec2(first.x + i, first.y + j), ivec2(0), limit));
        }
    }
    fragColor = averaged(sum, w);
}
)";

// The same average where every pixel's square spans at most one texel across
// (text drawn at its size or larger): at most four texels, fetched at once
// instead of looked for.
const char* const kMagnifiedFragmentShader = R"(
void main() {
    vec2 size = vec2(textureSize(uTexture, 0));
    vec2 t = vTexCoord * size;
    vec2 w = clamp(fwidth(t), vec2(1.0 / 64.0), vec2(1.0));
    vec2 lo = t - 0.5 * w;
    vec2 cell = floor(lo);
    vec2 near = clamp(cell + 1.0 - lo, vec2(0.0), w);  // in the first texel
    vec2 far = w - near;                                // in the next
    ivec2 limit = ivec2(size) - 1;
    ivec2 a = clamp(ivec2(cell), ivec2(0), limit);
    ivec2 b = clamp(ivec2(cell) + 1, ivec2(0), limit);
    vec4 sum = near.x * near.y * premultiplied(a) + far.x * near.y * premultiplied(ivec2(b.x, a.y)) +
               near.x * far.y * premultiplied(ivec2(a.x, b.y)) + far.x * far.y * premultiplied(b);
    fragColor = averaged(sum, w);
}
)";

// Shapes: the vertex colour, its alpha times the coverage of the shape's
// edges that the other numbers carry (batch.h): straight edges as linear
// ramps, which the GL interpolates exactly, and a disc's or ring's rims by
// the distance from its centre, so a round dot costs two triangles. A
// software GL spends a quarter of a busy frame sampling a white texture for
// them otherwise.
const char* const kSolidFragmentShader = R"(
SCREEN_SPACE in vec2 vTexCoord;
SCREEN_SPACE in vec4 vColor;
SCREEN_SPACE in vec4 vCover;
out vec4 fragColor;
void main() {
    float d = length(vCover.zw);
    float outer = clamp(min(vTexCoord.x, vCover.x) - d, 0.0, 1.0);
    float inner = clamp(min(vTexCoord.y, vCover.y) + d, 0.0, 1.0);
    fragColor = toTarget(veiled(vec4(vColor.rgb, vColor.a * outer * inner)));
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

struct ShaderProgram {
    GLuint id;
    GLint transform;  // uniform locations
    GLint veilKeep;
    GLint veilAdd;
};

// A colour mixed into everything under it by an amount (0: none); the
// colour's channels 0..1.
struct Veil {
    float r, g, b, amount;
};
constexpr Veil kNoVeil = {0.0f, 0.0f, 0.0f, 0.0f};

// One veil laid over another: what both together leave.
Veil veilOver(const Veil& under, const Veil& over) {
    const float keep = (1.0f - under.amount) * (1.0f - over.amount);
    const float amount = 1.0f - keep;
    if (amount <= 0.0f) return kNoVeil;
    const float u = under.amount * (1.0f - over.amount) / amount;
    const float o = over.amount / amount;
    return Veil{u * under.r + o * over.r, u * under.g + o * over.g, u * under.b + o * over.b,
                amount};
}

// How a texture is read: sampled, or averaged over each pixel's square, in
// general or where no pixel spans more than a texel.
enum class Sampling { Sampled, Averaged, AveragedMagnified };

// Triangles in a row of the vertex array that draw alike: one draw call.
struct DrawRun {
    int first;
    int count;
    GLuint texture;
    Sampling sampling;
    bool opaque;
    Affine camera;
    double area;  // drawing units squared
    Veil veil;
};
constexpr int kMaxRuns = 512;

// The shaders, each without and with the veil, and blended or opaque.
enum ShaderKind {
    kTexturedShader,
    kSolidShader,
    kAveragedShader,
    kMagnifiedShader,
    kShaderKinds
};

// How each kind of run takes a veil (see kVeilFunction).
enum class VeilBy { Colours, Vertices, Uniforms };
constexpr VeilBy kVeilBy[kShaderKinds] = {VeilBy::Vertices, VeilBy::Colours, VeilBy::Uniforms,
                                          VeilBy::Uniforms};

struct Batch {
    bool ready;
    // [kind][veiled]. Textured: glyphs and textures. Solid: for the white
    // texture, no sampling (no veiled kind: its colours take the veil).
    // Averaged: glyphs, and textures drawn below 1:1. Magnified: glyphs drawn
    // at their size or larger.
    ShaderProgram shaders[kShaderKinds][2][2];  // kind, veiled, opaque
    Sampling sampling;           // how the open run reads its texture
    GLuint vertexArray;
    GLuint vertexBuffer;
    GLuint whiteTexture;

    // The pass: everything drawn on the current target since the last flush,
    // kept until something needs it drawn (the frame's end, another target,
    // a read-back, a full array) and then drawn with one upload, a call a run.
    BatchVertex vertices[kVertexCapacity];
    int count;
    DrawRun runs[kMaxRuns];
    int runCount;    // closed runs; the open one starts at runStart
    int runStart;
    long taken;      // vertices since batchInit
    // What the open run covers, in drawing units squared, and what the drawn
    // ones covered on their targets, in pixels: the overdraw.
    double pendingArea;
    double pixelsFilled;
    long drawCalls;
    GLuint texture;  // texture of the open run
    Affine camera;   // transform of the open run
    bool opaque;     // the open run replaces what is under it, unblended
    // A clear of the current target not yet made: a picture drawn opaque over
    // all of it (the backdrop) makes it needless, and it is then dropped.
    bool clearPending;
    Color clearColor;
    // The pass decides every pixel of the target: it began with a clear, or
    // with an opaque picture over all of it. Only then can a veil be folded.
    bool passCoversTarget;

    GLuint framebuffer;  // current target; 0 is the window
    int targetWidth;     // in the units the game draws in
    int targetHeight;
    int viewportX;       // in the target's pixels, from the bottom left
    int viewportY;
    int viewportWidth;
    int viewportHeight;

    int sceneWidth;               // the drawing size, game pixels
    int sceneHeight;
    int bufferWidth;              // the scene's buffers, pixels
    int bufferHeight;
    int glLimitWidth;             // the largest buffer GL makes
    int glLimitHeight;
    int askedLimitWidth;          // batchLimitScene's; 0: none
    int askedLimitHeight;
    int presentedWidth;           // the drawable of the last presentScene
    int presentedHeight;
    int sceneSamples;             // 0: single-sample
    bool smoothEdges;             // the shapes draw their own fringes
    bool multisampled;            // the comparison path: a 4x scene and its resolve
    bool direct;                  // the frame goes straight onto the window
    PresentRect windowViewport;   // where it lands there, rows from the bottom
    GLuint sceneFramebuffer;      // what the frame is drawn into; 0: the window
    GLuint msaaRenderbuffer;      // 0 when single-sample
    GLuint msaaFramebuffer;       // 0 when single-sample
    GLuint resolveFramebuffer;    // the scene buffer (the resolved copy when multisampled)
    GLuint resolveTexture;
    GLuint windowFramebuffer;     // 0, or the tests' stand-in for it
    GLuint keptFramebuffer;       // that stand-in
    GLuint keptTexture;
    int keptWidth;
    int keptHeight;
};

Batch batch;
// Chosen by tests and benchmarks, before or after the window opens, so they
// outlive the batch record.
bool multisamplingChosen = false;
bool presentedFramesKept = false;  // copy each presented frame for batchReadPresentedFrame
// Measuring equipment, off in play: the area of every triangle costs about
// 1 % of a frame.
bool pixelsCounted = false;
// A browser took the GL context away: every GL name is forgotten until it
// gives it back. The count of times it did is GetGraphicsResetCount.
bool contextLost = false;
int graphicsResets = 0;

GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    const char* const parts[2] = {kGlslPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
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

// A fragment shader's source: the veil function, then what its body shares
// with others (head, may be empty), then the body. perQuad: it takes the
// colour and the last four numbers flat (see kVertexShader).
struct FragmentSource {
    const char* head;
    const char* body;
    bool perQuad;
};

GLuint linkProgram(const FragmentSource& fragmentShader, bool uniformVeil, bool opaque) {
    const std::string source = std::string(uniformVeil ? kVeilFunction : kNoVeilFunction) +
                               (opaque ? kAsItIsFunction : kPremultiplyFunction) +
                               fragmentShader.head + fragmentShader.body;
    const std::string vertexSource =
        std::string(fragmentShader.perQuad ? "#define PER_QUAD flat\n"
                                           : "#define PER_QUAD SCREEN_SPACE\n") +
        kVertexShader;
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource.c_str());
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, source.c_str());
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

// A program with its uniforms found; id 0 when it cannot be made.
ShaderProgram makeShaderProgram(const FragmentSource& fragmentShader, bool uniformVeil,
                                bool opaque) {
    ShaderProgram shader = {linkProgram(fragmentShader, uniformVeil, opaque), -1, -1, -1};
    if (shader.id == 0) return shader;
    shader.transform = glGetUniformLocation(shader.id, "uTransform");
    shader.veilKeep = glGetUniformLocation(shader.id, "uVeilKeep");
    shader.veilAdd = glGetUniformLocation(shader.id, "uVeilAdd");
    glUseProgram(shader.id);
    const GLint texture = glGetUniformLocation(shader.id, "uTexture");
    if (texture >= 0) glUniform1i(texture, 0);
    return shader;
}

// An RGBA8 texture of the GL's own; rgba null leaves it undefined.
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

// A render texture's framebuffer on its texture, cleared to transparent as a
// new render texture is; false when the driver cannot draw into it.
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

bool framebufferComplete(GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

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

void rebindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, batch.framebuffer);
    glViewport(batch.viewportX, batch.viewportY, batch.viewportWidth, batch.viewportHeight);
}

// width x height game units drawn onto the pixel rectangle `pixels` of the
// framebuffer (x, y from its bottom left).
void selectTarget(GLuint framebuffer, int width, int height, const PresentRect& pixels) {
    if (framebuffer == batch.framebuffer && width == batch.targetWidth &&
        height == batch.targetHeight && pixels.x == batch.viewportX &&
        pixels.y == batch.viewportY && pixels.width == batch.viewportWidth &&
        pixels.height == batch.viewportHeight) {
        return;
    }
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

// The scene's target: the window's picture rectangle, or the scene buffer.
PresentRect scenePixels() {
    if (batch.direct) return batch.windowViewport;
    return PresentRect{0, 0, batch.bufferWidth, batch.bufferHeight};
}

void queryGlLimits() {
    GLint textureSize = 0;
    GLint renderbufferSize = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    int side = std::min(textureSize, renderbufferSize);
    batch.glLimitWidth = std::min(side, viewport[0]);
    batch.glLimitHeight = std::min(side, viewport[1]);
}

PixelSize sceneLimit() {
    PixelSize limit = {std::min(batch.glLimitWidth, kMaxSceneScale * batch.sceneWidth),
                       std::min(batch.glLimitHeight, kMaxSceneScale * batch.sceneHeight)};
    if (batch.askedLimitWidth > 0 && batch.askedLimitHeight > 0) {
        limit.width = std::min(limit.width, batch.askedLimitWidth);
        limit.height = std::min(limit.height, batch.askedLimitHeight);
    }
    return limit;
}

// New storage for the scene buffer (made on first use); the framebuffers
// keep their attachments. False when the driver could not make it complete.
bool sizeSceneBuffers(int width, int height) {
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
    batch.bufferWidth = width;
    batch.bufferHeight = height;
    rebindTarget();
    return ok;
}

// Copies the scene buffer, resolved, onto framebuffer fbo of dstWidth x dstHeight.
void showScene(GLuint fbo, int dstWidth, int dstHeight) {
    PresentRect r = fitPresentRect(batch.sceneWidth, batch.sceneHeight, dstWidth, dstHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    if (r.width != dstWidth || r.height != dstHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (r.width <= 0) return;
    PixelSize buffer = {batch.bufferWidth, batch.bufferHeight};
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
    const PresentRect bars[] = {
        {0, 0, v.x, dstHeight},
        {v.x + v.width, 0, dstWidth - v.x - v.width, dstHeight},
        {v.x, 0, v.width, v.y},
        {v.x, v.y + v.height, v.width, dstHeight - v.y - v.height},
    };
    glBindFramebuffer(GL_FRAMEBUFFER, batch.windowFramebuffer);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    for (const PresentRect& bar : bars) {
        if (bar.width <= 0 || bar.height <= 0) continue;
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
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
        bool current = batch.keptFramebuffer != 0 && batch.framebuffer == batch.keptFramebuffer;
        if (batch.keptFramebuffer != 0) glDeleteFramebuffers(1, &batch.keptFramebuffer);
        if (batch.keptTexture != 0) glDeleteTextures(1, &batch.keptTexture);
        batch.keptTexture = makeTexture(width, height, nullptr, false);
        batch.keptFramebuffer = makeTextureFramebuffer(batch.keptTexture);
        batch.keptWidth = width;
        batch.keptHeight = height;
        if (batch.sceneFramebuffer == batch.windowFramebuffer) {
            batch.sceneFramebuffer = batch.keptFramebuffer;
        }
        if (current) batch.framebuffer = batch.keptFramebuffer;
        rebindTarget();
    }
    batch.windowFramebuffer = batch.keptFramebuffer;
}

void uploadTransform(GLint location, const Affine& m) {
    // Pixels of the target to clip space, y down; column-major.
    float sx = 2.0f / static_cast<float>(batch.targetWidth);
    float sy = -2.0f / static_cast<float>(batch.targetHeight);
    const float matrix[16] = {
        sx * m.a, sy * m.c, 0.0f, 0.0f,
        sx * m.b, sy * m.d, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        sx * m.tx - 1.0f, sy * m.ty + 1.0f, 0.0f, 1.0f,
    };
    glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

}  // namespace

namespace {

// A software GL (Mesa's llvmpipe) allocates its binning memory for every
// frame and frees it afterwards. By default glibc hands large freed blocks
// straight back to the system, so each frame pays for hundreds of fresh pages
// (page faults and zeroing), which measured as half a busy frame's CPU time
// on a loaded machine. Freed memory is kept for reuse instead, up to the size
// glibc allows; the heap then stays at its largest frame's size.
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
    const FragmentSource textured = {"", kTexturedFragmentShader, true};
    const FragmentSource averaged = {kAveraging, kAveragedFragmentShader, false};
    const FragmentSource magnified = {kAveraging, kMagnifiedFragmentShader, false};
    const FragmentSource fragmentShaders[kShaderKinds][2] = {
        {textured, {"", kTexturedVeiledFragmentShader, true}},
        {{"", kSolidFragmentShader, false}, {nullptr, nullptr, false}},
        {averaged, averaged},
        {magnified, magnified}};
    bool made = true;
    for (int kind = 0; kind < kShaderKinds; ++kind) {
        for (int veiled = 0; veiled < 2; ++veiled) {
            const FragmentSource& source = fragmentShaders[kind][veiled];
            if (source.body == nullptr) continue;
            const bool uniformVeil = veiled == 1 && kVeilBy[kind] == VeilBy::Uniforms;
            // Only textures are drawn opaque.
            for (int opaque = 0; opaque < (kind == kSolidShader ? 1 : 2); ++opaque) {
                ShaderProgram& shader = batch.shaders[kind][veiled][opaque];
                shader = makeShaderProgram(source, uniformVeil, opaque == 1);
                made = made && shader.id != 0;
            }
        }
    }
    if (!made) {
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
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: see kPremultiplyFunction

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

namespace {

// The corners a, b of an axis-aligned rectangle (drawing units) cover every
// pixel of the current target's viewport.
bool coversTarget(Vector2 a, Vector2 b) {
    if (!batchKeepsAxes()) return false;
    Vector2 p = batchTargetPixel(a);
    Vector2 q = batchTargetPixel(b);
    return std::fmin(p.x, q.x) <= 0.0f && std::fmin(p.y, q.y) <= 0.0f &&
           std::fmax(p.x, q.x) >= static_cast<float>(batch.viewportWidth) &&
           std::fmax(p.y, q.y) >= static_cast<float>(batch.viewportHeight);
}

// A triangle of no area, which the GL drops at once: it moves the next quad
// to a whole pair of triangles from the run's start (batchQuad).
void padWithEmptyTriangle() {
    if (batch.count == batch.runStart || batch.count + 3 > kVertexCapacity) return;
    const BatchVertex last = batch.vertices[batch.count - 1];
    for (int i = 0; i < 3; ++i) batch.vertices[batch.count + i] = last;
    batch.count += 3;
}

// Ends the open run: the triangles since runStart draw alike.
// Who calls: batchFlush, which keeps a slot free for it, and closeRunBefore.
void closeRun() {
    if (batch.count == batch.runStart) return;
    // Whole pairs only, so that the last draw of the run keeps its rectangles
    // (drawRun).
    if ((batch.count - batch.runStart) % kVerticesPerPair != 0) padWithEmptyTriangle();
    batch.runs[batch.runCount++] = DrawRun{batch.runStart, batch.count - batch.runStart,
                                           batch.texture, batch.sampling, batch.opaque,
                                           batch.camera, batch.pendingArea, kNoVeil};
    batch.runStart = batch.count;
    batch.pendingArea = 0.0;
}

// Ends the open run before the way of drawing changes; with the runs all but
// full, draws the pass now instead, which keeps a slot for batchFlush's own.
void closeRunBefore() {
    if (batch.runCount >= kMaxRuns - 1) {
        batchFlush();
        return;
    }
    closeRun();
}

// Pixels of the current target per drawing unit under a camera.
float pixelsPerUnit(const Affine& m) {
    return batchTargetScale() * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// A veil as what the shaders compute: colour * keep + add.
struct VeilTerms {
    float keep[4];
    float add[4];
};

VeilTerms veilTerms(const DrawRun& run) {
    const Veil& v = run.veil;
    const float alpha = run.opaque ? v.amount : 0.0f;
    const float keep = 1.0f - v.amount;
    return VeilTerms{{keep, keep, keep, 1.0f - alpha},
                     {v.r * v.amount, v.g * v.amount, v.b * v.amount, alpha}};
}

ShaderKind shaderKindOf(const DrawRun& run) {
    if (run.texture == batch.whiteTexture) return kSolidShader;
    switch (run.sampling) {
        case Sampling::Averaged:
            return kAveragedShader;
        case Sampling::AveragedMagnified:
            return kMagnifiedShader;
        case Sampling::Sampled:
            break;
    }
    return kTexturedShader;
}

// Folds a run's veil into its vertices where its shader looks for it there:
// a shape's colours become the veiled colours; a texture's tint takes the
// keep and the numbers the shapes use for coverage carry the add.
void veilVertices(const DrawRun& run) {
    const VeilBy by = kVeilBy[shaderKindOf(run)];
    if (run.veil.amount <= 0.0f || by == VeilBy::Uniforms) return;
    const VeilTerms terms = veilTerms(run);
    const bool addToColour = by == VeilBy::Colours;
    // Never below 0, so adding a half and cutting rounds to the nearest, with
    // no library call for each channel of each vertex of a veiled frame.
    auto veiled = [&](unsigned char channel, int i) {
        float v = static_cast<float>(channel) * terms.keep[i];
        if (addToColour) v += 255.0f * terms.add[i];
        return static_cast<unsigned char>(std::fmin(v, 255.0f) + 0.5f);
    };
    for (int i = run.first; i < run.first + run.count; ++i) {
        BatchVertex& v = batch.vertices[i];
        v.color = Color{veiled(v.color.r, 0), veiled(v.color.g, 1), veiled(v.color.b, 2),
                        veiled(v.color.a, 3)};
        if (addToColour) continue;
        v.s = terms.add[0];
        v.t = terms.add[1];
        v.p = terms.add[2];
        v.q = terms.add[3];
    }
}

void drawRun(const DrawRun& run) {
    const ShaderKind kind = shaderKindOf(run);
    const bool solid = kind == kSolidShader;
    const bool veiled = run.veil.amount > 0.0f && kVeilBy[kind] != VeilBy::Colours;
    const bool opaque = run.opaque && !solid;
    const ShaderProgram& shader = batch.shaders[kind][veiled ? 1 : 0][opaque ? 1 : 0];
    glUseProgram(shader.id);
    uploadTransform(shader.transform, run.camera);
    if (veiled && kVeilBy[kind] == VeilBy::Uniforms) {
        const VeilTerms terms = veilTerms(run);
        glUniform4fv(shader.veilKeep, 1, terms.keep);
        glUniform4fv(shader.veilAdd, 1, terms.add);
    }
    if (!solid) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, run.texture);
    }
    if (run.opaque) glDisable(GL_BLEND);
    for (int first = run.first, end = run.first + run.count; first < end;
         first += kVerticesPerDraw) {
        glDrawArrays(GL_TRIANGLES, first, std::min(kVerticesPerDraw, end - first));
    }
    if (run.opaque) glEnable(GL_BLEND);
    if (pixelsCounted) {
        const float scale = pixelsPerUnit(run.camera);
        batch.pixelsFilled += run.area * scale * scale;
    }
    ++batch.drawCalls;
}

}  // namespace

void batchFlush() {
    if (!batch.ready) return;
    closeRun();
    if (batch.clearPending) {
        batch.clearPending = false;
        const Color& c = batch.clearColor;
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    batch.passCoversTarget = false;
    if (batch.runCount == 0) return;
    for (int i = 0; i < batch.runCount; ++i) veilVertices(batch.runs[i]);
    glBindVertexArray(batch.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertexBuffer);
    // A fresh store of just the vertices in use: the driver need not wait for
    // the previous frame's draws, and copies no more than this pass holds.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.count) * static_cast<GLsizeiptr>(sizeof(BatchVertex)),
                 batch.vertices, GL_STREAM_DRAW);
    for (int i = 0; i < batch.runCount; ++i) drawRun(batch.runs[i]);
    batch.count = 0;
    batch.runCount = 0;
    batch.runStart = 0;
}

bool batchVeil(Vector2 a, Vector2 b, Color color) {
    // A veil needs a slot free for the open run; failing that it is drawn.
    if (!batch.ready || !batch.passCoversTarget || !coversTarget(a, b) ||
        batch.runCount >= kMaxRuns - 1) {
        return false;
    }
    closeRun();
    const Veil veil = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    for (int i = 0; i < batch.runCount; ++i) batch.runs[i].veil = veilOver(batch.runs[i].veil, veil);
    if (batch.clearPending) {
        Color& c = batch.clearColor;
        auto mixed = [&](unsigned char under, float over) {
            const float v = (under / 255.0f) * (1.0f - veil.amount) + over * veil.amount;
            return static_cast<unsigned char>(std::lround(v * 255.0f));
        };
        c = Color{mixed(c.r, veil.r), mixed(c.g, veil.g), mixed(c.b, veil.b), mixed(c.a, 1.0f)};
    }
    return true;
}

namespace {

// The GL name behind a texture handle; the white texture for none.
GLuint glTextureOf(unsigned int textureId) {
    const TextureSlot* slot = textureSlot(textureId);
    return slot != nullptr && slot->texture != 0 ? slot->texture : batch.whiteTexture;
}

// The texture of the triangles that follow and how they are drawn: how it is
// read, and opaque (blending off). A change starts a run.
void chooseTexture(GLuint textureId, Sampling sampling, bool opaque) {
    if (textureId == batch.texture && sampling == batch.sampling && opaque == batch.opaque) return;
    closeRunBefore();
    batch.texture = textureId;
    batch.sampling = sampling;
    batch.opaque = opaque;
}

// Averaged, in the cheaper form where no pixel spans more than a texel (the
// camera keeps the axes, so a pixel's square stays one along them).
Sampling averagedAt(float pixelsPerTexel) {
    return pixelsPerTexel >= 1.0f && batchKeepsAxes() ? Sampling::AveragedMagnified
                                                      : Sampling::Averaged;
}

}  // namespace

void batchUseTexture(unsigned int textureId) {
    chooseTexture(glTextureOf(textureId), Sampling::Sampled, false);
}

void batchUseAveragedTexture(unsigned int textureId, float pixelsPerTexel) {
    chooseTexture(glTextureOf(textureId), averagedAt(pixelsPerTexel), false);
}

namespace {

// The area of triangle abc that lies on the target, in the open run's drawing
// units (before its camera), as the pixel count takes it: the GL fills no
// pixel off the target. Whole, unless the camera carries a corner off it.
double areaOnTarget(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    const double whole = 0.5 * std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) -
                                                             (c.x - a.x) * (b.y - a.y)));
    const float w = static_cast<float>(batch.viewportWidth);
    const float h = static_cast<float>(batch.viewportHeight);
    const float scale = pixelsPerUnit(batch.camera);  // pixels per drawing unit
    if (w <= 0.0f || h <= 0.0f || scale <= 0.0f) return whole;
    Vector2 poly[9] = {batchTargetPixel({a.x, a.y}), batchTargetPixel({b.x, b.y}),
                       batchTargetPixel({c.x, c.y})};
    int n = 3;
    bool inside = true;
    for (int i = 0; i < n; ++i) {
        inside = inside && poly[i].x >= 0.0f && poly[i].x <= w && poly[i].y >= 0.0f && poly[i].y <= h;
    }
    if (inside) return whole;
    // Cut by each of the target's four sides in turn (a triangle cut four
    // times has at most seven corners): keep where sign * (coordinate - bound)
    // is not above 0.
    struct Side {
        bool alongY;
        float bound, sign;
    };
    const Side sides[] = {{false, 0.0f, -1.0f}, {false, w, 1.0f}, {true, 0.0f, -1.0f}, {true, h, 1.0f}};
    for (const Side& side : sides) {
        auto at = [&](Vector2 p) { return side.alongY ? p.y : p.x; };
        auto keep = [&](Vector2 p) { return side.sign * (at(p) - side.bound) <= 0.0f; };
        Vector2 out[9];
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const Vector2 p = poly[i], q = poly[(i + 1) % n];
            if (keep(p)) out[count++] = p;
            if (keep(p) != keep(q)) {
                const float f = (side.bound - at(p)) / (at(q) - at(p));
                out[count++] = Vector2{p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
            }
        }
        n = count;
        for (int i = 0; i < n; ++i) poly[i] = out[i];
    }
    double twice = 0.0;  // pixels
    for (int i = 0; i < n; ++i) {
        const Vector2 p = poly[i], q = poly[(i + 1) % n];
        twice += double(p.x) * q.y - double(q.x) * p.y;
    }
    return 0.5 * std::fabs(twice) / (double(scale) * scale);
}

}  // namespace

void batchTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    if (!batch.ready) return;
    // Wholly transparent (a flash or spark faded out): nothing to fill.
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return;
    if (batch.count + 3 > kVertexCapacity) batchFlush();
    BatchVertex* v = batch.vertices + batch.count;
    v[0] = a;
    v[1] = b;
    v[2] = c;
    batch.count += 3;
    batch.taken += 3;
    if (pixelsCounted) batch.pendingArea += areaOnTarget(a, b, c);
}

void batchQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
               const BatchVertex& d) {
    if (!batch.ready) return;
    if (batch.count + 3 + kVerticesPerPair > kVertexCapacity) batchFlush();  // a pad, the pair
    if ((batch.count - batch.runStart) % kVerticesPerPair != 0) padWithEmptyTriangle();
    batchTriangle(a, b, c);
    batchTriangle(a, c, d);
}

void batchCountPixels(bool on) { pixelsCounted = on; }
long batchVerticesTaken() { return batch.taken; }
double batchPixelsFilled() { return batch.pixelsFilled; }
long batchDrawCalls() { return batch.drawCalls; }

void batchSolidTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    batchUseTexture(0);
    batchTriangle(batchSolidVertex(a.x, a.y, color), batchSolidVertex(b.x, b.y, color),
                  batchSolidVertex(c.x, c.y, color));
}

void batchSolidQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    batchUseTexture(0);
    batchQuad(batchSolidVertex(a.x, a.y, color), batchSolidVertex(b.x, b.y, color),
              batchSolidVertex(c.x, c.y, color), batchSolidVertex(d.x, d.y, color));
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
    closeRunBefore();
    batch.camera = m;
}

void batchResetCamera() {
    if (sameAffine(kIdentity, batch.camera)) return;
    closeRunBefore();
    batch.camera = kIdentity;
}

void batchTargetFramebuffer(unsigned int framebufferId, int width, int height) {
    if (!batch.ready) return;
    selectTarget(framebufferId, width, height, PresentRect{0, 0, width, height});
}

void batchTargetScene() {
    if (!batch.ready) return;
    selectTarget(batch.sceneFramebuffer, batch.sceneWidth, batch.sceneHeight, scenePixels());
}

// Made by the next flush, which everything that draws, reads or changes the
// target goes through first.
void batchClear(Color color) {
    if (!batch.ready) return;
    batchFlush();
    batch.clearPending = true;
    batch.clearColor = color;
    batch.passCoversTarget = true;
}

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

namespace {

// An opaque picture shown below 1:1 (the backdrop in a window smaller than
// the drawing) is averaged down once, into a copy at the target's scale,
// and the copy drawn texel for pixel: a software GL then fills it by its
// path for opaque tiles, where averaging three by three texels for every
// pixel of every frame cost more than the rest of the frame. The copy is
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

}  // namespace

void batchDeleteTexture(unsigned int textureId) {
    TextureSlot* slot = textureSlot(textureId);
    if (slot == nullptr) return;
    if (textureId == shrunk.source) forgetShrunkCopy();
    if (textureId == shrunk.copy) shrunk = ShrunkCopy{};
    // Without a context (closed, or lost) the names are gone with it.
    if (batch.ready) {
        if (slot->framebuffer != 0 && slot->framebuffer == batch.framebuffer) batchTargetScene();
        // Runs still waiting may draw from it.
        batchFlush();
        if (slot->texture == batch.texture) {
            batch.texture = batch.whiteTexture;
            batch.sampling = Sampling::Sampled;
            batch.opaque = false;
        }
        if (slot->framebuffer != 0) glDeleteFramebuffers(1, &slot->framebuffer);
        if (slot->texture != 0) glDeleteTextures(1, &slot->texture);
    }
    textureSlotRemove(textureId);
}

namespace {

bool readGlTexture(GLuint textureId, int width, int height, unsigned char* rgbaOut) {
    if (!batch.ready || textureId == 0 || width <= 0 || height <= 0 ||
        glIsTexture(textureId) != GL_TRUE) {
        return false;
    }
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
    rebindTarget();
    return ok;
}

}  // namespace

bool batchReadTexture(unsigned int textureId, int width, int height, unsigned char* rgbaOut) {
    const TextureSlot* slot = textureSlot(textureId);
    return slot != nullptr && readGlTexture(slot->texture, width, height, rgbaOut);
}

void batchFitScene(int dstWidth, int dstHeight) {
    if (!batch.ready) return;
    PresentRect picture = fitPresentRect(batch.sceneWidth, batch.sceneHeight, dstWidth, dstHeight);
    if (picture.width <= 0) return;
    PixelSize want = sceneSizeFor(PixelSize{batch.sceneWidth, batch.sceneHeight}, picture,
                                  sceneLimit());
    bool sceneSelected = batch.framebuffer == batch.sceneFramebuffer;
    fitWindowStandIn(dstWidth, dstHeight);
    if (!batch.multisampled && want.width == picture.width && want.height == picture.height) {
        // GL counts rows from the bottom.
        PresentRect viewport = {picture.x, dstHeight - picture.y - picture.height, picture.width,
                                picture.height};
        batch.direct = true;
        batch.sceneFramebuffer = batch.windowFramebuffer;
        batch.windowViewport = viewport;
        batch.bufferWidth = picture.width;
        batch.bufferHeight = picture.height;
        if (sceneSelected) batchTargetScene();
        return;
    }
    if (!batch.direct && want.width == batch.bufferWidth && want.height == batch.bufferHeight) return;
    batchFlush();
    batch.direct = false;
    if (!sizeSceneBuffers(want.width, want.height)) {
        // Out of video memory, most likely: stay at the drawing size from now on
        // and let presenting scale, rather than retry every frame.
        TraceLog(LOG_WARNING, "GL: the %d x %d frame buffer could not be made, drawing at %d x %d",
                 want.width, want.height, batch.sceneWidth, batch.sceneHeight);
        batch.glLimitWidth = batch.sceneWidth;
        batch.glLimitHeight = batch.sceneHeight;
        if (!sizeSceneBuffers(batch.sceneWidth, batch.sceneHeight)) {
            TraceLog(LOG_WARNING, "GL: the %d x %d frame buffer could not be made again either",
                     batch.sceneWidth, batch.sceneHeight);
        }
    }
    batch.sceneFramebuffer =
        batch.msaaFramebuffer != 0 ? batch.msaaFramebuffer : batch.resolveFramebuffer;
    if (sceneSelected) batchTargetScene();
}

PixelSize batchSceneBufferSize() { return PixelSize{batch.bufferWidth, batch.bufferHeight}; }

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
    if (batch.sceneFramebuffer == batch.windowFramebuffer) batch.sceneFramebuffer = 0;
    if (batch.framebuffer == batch.windowFramebuffer) batch.framebuffer = 0;
    batch.windowFramebuffer = 0;
    if (batch.keptFramebuffer != 0) glDeleteFramebuffers(1, &batch.keptFramebuffer);
    if (batch.keptTexture != 0) glDeleteTextures(1, &batch.keptTexture);
    batch.keptFramebuffer = 0;
    batch.keptTexture = 0;
    batch.keptWidth = 0;
    batch.keptHeight = 0;
    rebindTarget();
}

void batchChooseMultisampling(bool on) { multisamplingChosen = on; }

bool batchSmoothEdges() { return batch.smoothEdges; }

float batchTargetScale() {
    if (batch.targetWidth <= 0) return 1.0f;
    return static_cast<float>(batch.viewportWidth) / static_cast<float>(batch.targetWidth);
}

float batchUnitsPerPixel() {
    const float scale = pixelsPerUnit(batch.camera);
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

Vector2 batchTargetPixel(Vector2 p) {
    const Affine& m = batch.camera;
    float scale = batchTargetScale();
    return Vector2{(m.a * p.x + m.b * p.y + m.tx) * scale, (m.c * p.x + m.d * p.y + m.ty) * scale};
}

bool batchKeepsAxes() { return batch.camera.b == 0.0f && batch.camera.c == 0.0f; }

void batchFinish() {
    if (!batch.ready) return;
    batchFlush();
    glFinish();
}

int batchTakeGlErrors() { return batch.ready ? takeGlErrors() : 0; }

// ---- Drawing modes and render textures -------------------------------------

void ClearBackground(Color color) { batchClear(color); }

void BeginMode2D(Camera2D camera) {
    batchSetCamera(camera.offset, camera.target, camera.rotation, camera.zoom);
}

void EndMode2D() { batchResetCamera(); }

void BeginTextureMode(RenderTexture2D target) {
    TextureSlot* slot = textureSlot(target.id);
    if (!batch.ready || slot == nullptr || slot->framebuffer == 0) return;
    ++slot->paints;
    batchTargetFramebuffer(slot->framebuffer, slot->width, slot->height);
    batchResetCamera();
}

void EndTextureMode() {
    batchTargetScene();
    batchResetCamera();
}

namespace {

// A render texture's slot, GL texture and framebuffer, cleared, with the
// target left as it was; 0 when it cannot be made. Nothing is flushed.
unsigned int makeRenderTexture(int width, int height, bool nearest) {
    const unsigned int handle = batchCreateTexture(width, height, nullptr, nearest);
    TextureSlot* slot = textureSlot(handle);
    if (slot == nullptr) return 0;
    slot->renderTarget = true;
    const bool complete = makeRenderTarget(*slot);
    rebindTarget();
    if (!complete) {
        batchDeleteTexture(handle);
        TraceLog(LOG_WARNING, "FBO: render texture %d x %d not complete", width, height);
        return 0;
    }
    return handle;
}

}  // namespace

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
    target.texture = Texture2D{handle, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    return target;
}

void SetTextureFilter(Texture2D texture, int filter) {
    TextureSlot* slot = textureSlot(texture.id);
    if (!batch.ready || slot == nullptr) return;
    batchFlush();
    slot->nearest = filter == TEXTURE_FILTER_POINT;
    GLint glFilter = slot->nearest ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, slot->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
    glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {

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
    if (sameCopy && shrunk.paints == source->paints && shrunk.resets == graphicsResets) {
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
    shrunk.resets = graphicsResets;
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

void UnloadRenderTexture(RenderTexture2D target) { batchDeleteTexture(target.id); }

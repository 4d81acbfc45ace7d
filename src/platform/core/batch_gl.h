// What the files of the GL batch share, and nothing outside them includes:
// the batch record, the runs' kinds, and the few steps one file makes and
// another calls. The batch is written for OpenGL 3.3 core and WebGL 2
// (gl_api.h); its files, one idea each:
//
//   batch_shaders.cpp   the GLSL of the four kinds of run and their programs
//   batch_objects.cpp   the GL objects' making, remaking after a lost
//                       context, and release; the record's reset
//   batch_runs.cpp      the vertex array, its runs, the camera and the draws
//   batch_veil.cpp      a whole-target veil folded into what lies under it
//   batch_scene.cpp     targets, the scene buffer and presenting the frame
//   batch_measure.cpp   counting vertices, pixels and draws (tests, benchmarks)
//   batch_textures.cpp  textures and render textures: made, read, deleted
//   texture_draw.cpp    drawing textures, and the shrunk copy of the backdrop
//
// The frame is drawn straight into the window's framebuffer, onto the
// picture's rectangle; a buffer of the layer's own (the scene buffer) is made
// only when the picture is shown at a size other than the one it is drawn at,
// and presentScene then scales it on. The 1x1 white texture stands for "no
// texture" in the batch.
//
// Smooth edges come from the shapes themselves (a one-pixel fringe fading to
// alpha 0, see shapes.cpp), not from multisampling, whose buffer and resolve
// cost several times the frame where pixels are dear; a multisampled scene
// is made only when batchChooseMultisampling asks for one.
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
#pragma once

#include "platform/core/batch.h"
#include "platform/core/gl_api.h"
#include "platform/core/texture_slots.h"

// Vertices held before a forced flush: a whole busy frame, so that a veil
// over it finds it all still in the pass.
constexpr int kVertexCapacity = 6 * 8192;
// A GL that rasterises on the CPU can fill two triangles that make an
// upright rectangle as one rectangle, but only when it pairs them: from a
// draw's first triangle, two by two, in a draw of whole pairs of at most 4096
// vertices. So every quad starts on a whole pair from its run's start
// (batchQuad), runs end on a whole pair, and a run is drawn in pieces of
// whole pairs under that size (bench/frame_instructions.sh;
// docs/performance.md).
constexpr int kVerticesPerPair = 6;
constexpr int kVerticesPerDraw = 682 * kVerticesPerPair;
constexpr int kMsaaSamples = 4;
// The scene's buffer grows with the window up to three times the drawing size
// (3840 x 2160 for the game's 1280 x 720): a 4K screen is drawn 1:1, an 8K one
// is shown at an exact 2x. Beyond that the 4-sample buffer alone would pass
// 130 MB of video memory.
constexpr int kMaxSceneScale = 3;

// screen = (a b; c d) * p + (tx, ty)
struct Affine {
    float a, b, c, d, tx, ty;
};
constexpr Affine kIdentity = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

inline bool sameAffine(const Affine& l, const Affine& r) {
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

// How each kind of run takes a veil (see kVeilFunction, batch_shaders.cpp).
enum class VeilBy { Colours, Vertices, Uniforms };
inline constexpr VeilBy kVeilBy[kShaderKinds] = {VeilBy::Vertices, VeilBy::Colours,
                                                 VeilBy::Uniforms, VeilBy::Uniforms};

struct Batch {
    bool ready;
    // [kind][veiled]. Textured: textures, and glyphs at the picture's own
    // size. Solid: for the white texture, no sampling (no veiled kind: its
    // colours take the veil). Averaged: glyphs, and textures drawn below 1:1.
    // Magnified: glyphs drawn at their size or larger.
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

// The one batch; defined in batch_objects.cpp.
extern Batch batch;

// ---- batch_shaders.cpp
// Every program of batch.shaders. False, with those made kept for
// deleteGlObjects, when one cannot be made.
bool makeShaderPrograms();

// ---- batch_objects.cpp
// An RGBA8 texture of the GL's own; rgba null leaves it undefined.
GLuint makeTexture(int width, int height, const unsigned char* rgba, bool nearest);
GLuint makeTextureFramebuffer(GLuint texture);
// A render texture's framebuffer on its texture, cleared to transparent as a
// new render texture is; false when the driver cannot draw into it.
bool makeRenderTarget(TextureSlot& slot);
// How many GL errors were pending; clears them.
int takeGlErrors();

// ---- batch_scene.cpp
// Binds the current target again after something else was bound.
void rebindTarget();
// width x height game units drawn onto the pixel rectangle `pixels` of the
// framebuffer (x, y from its bottom left); flushes when that changes.
void selectTarget(GLuint framebuffer, int width, int height, const PresentRect& pixels);
void queryGlLimits();
// New storage for the scene buffer (made on first use); the framebuffers
// keep their attachments. False when the driver could not make it complete.
bool sizeSceneBuffers(int width, int height);
// The stand-in for the window's framebuffer that tests read presented frames
// from, fitted to the drawable; none unless frames are kept.
void fitWindowStandIn(int width, int height);

// ---- batch_runs.cpp
// Ends the open run: the triangles since runStart draw alike.
void closeRun();
// The corners a, b of an axis-aligned rectangle (drawing units) cover every
// pixel of the current target's viewport.
bool coversTarget(Vector2 a, Vector2 b);
// Pixels of the current target per drawing unit under a camera.
float pixelsPerUnit(const Affine& m);
ShaderKind shaderKindOf(const DrawRun& run);
// The GL name behind a texture handle; the white texture for none.
GLuint glTextureOf(unsigned int textureId);
// The texture of the triangles that follow and how they are drawn: how it is
// read, and opaque (blending off). A change starts a run.
void chooseTexture(GLuint textureId, Sampling sampling, bool opaque);
// Averaged, in the cheaper form where no pixel spans more than a texel.
Sampling averagedAt(float pixelsPerTexel);

// ---- batch_veil.cpp
// A veil as what the shaders compute: colour * keep + add.
struct VeilTerms {
    float keep[4];
    float add[4];
};
VeilTerms veilTerms(const DrawRun& run);
// Folds a run's veil into its vertices where its shader looks for it there.
void veilVertices(const DrawRun& run);

// ---- batch_measure.cpp
// Whether pixels are counted (batchCountPixels).
extern bool pixelsCounted;
// The area of triangle abc on the target, in the open run's drawing units.
double areaOnTarget(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
// Counts a run just drawn: its draw, and its pixels when they are counted.
void countDrawnRun(const DrawRun& run);

// ---- batch_textures.cpp
// Reads a GL texture through a framebuffer of its own, rows bottom-first.
bool readGlTexture(GLuint textureId, int width, int height, unsigned char* rgbaOut);
// A render texture's slot, GL texture and framebuffer, cleared, with the
// target left as it was; 0 when it cannot be made. Nothing is flushed.
unsigned int makeRenderTexture(int width, int height, bool nearest);

// ---- texture_draw.cpp
// Who calls: batchDeleteTexture, before a texture goes: a shrunk copy made
// from it, or that is it, is forgotten.
void forgetShrunkCopyOf(unsigned int textureId);

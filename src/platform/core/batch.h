// The triangle batch and the render targets, shared by the files of the
// platform layer (never included by the game).
//
// Every shape and glyph becomes triangles in one vertex array. Triangles
// that share a texture, a shader and the camera transform make one run; the
// array is uploaded once and its runs drawn (flushed) only when the render
// target changes, when the array is full, when something reads or changes
// what was drawn, and when a frame or a texture mode ends. So a whole frame
// of shapes costs one upload and a handful of draw calls, and a veil over
// the whole picture can still be folded into what is under it (batchVeil).
//
// The frame, the scene, is drawn straight onto the window, on the rectangle
// the picture takes there. The game always draws in game pixels, the drawing
// size; the projection maps them onto as many of the window's physical pixels
// as the picture covers, so shapes and text are rasterised sharp on large
// windows and scaled (HiDPI) displays. Only on windows smaller than the
// drawing (drawn at the drawing size and shrunk) and past the cap (drawn at
// the cap and enlarged) does the scene go into a buffer of the layer's own
// first, which presentScene scales onto the window; see sceneSizeFor.
//
// When 4x MSAA is asked for, the layer smooths edges itself: the shapes draw
// a one-pixel fringe that fades to alpha 0 (shapes.cpp). The other way, a
// 4-sample scene buffer resolved as it is presented, is chosen only by
// batchChooseMultisampling: it costs several times the frame where pixels
// are dear, so the game never asks for it.
#pragma once

#include "platform/platform.h"
#include "platform/core/present_rect.h"

// For glyphs and textures u, v are the texture coordinates. The shapes'
// shader samples no texture and takes the other numbers as the coverage of
// the shape's edges (shapes.cpp), in pixels of the target, 1 and more fully
// inside: u and s two edges of one pair, v and t of the other, and p, q the
// position from the centre of a disc or ring. With d the distance that p, q
// give, the alpha is multiplied by min(u, s) - d and by min(v, t) + d, each
// clamped to 0..1; the defaults leave the colour as it is.
struct BatchVertex {
    float x;
    float y;
    float u;
    float v;
    Color color;
    float s = 1.0f;
    float t = 1.0f;
    float p = 0.0f;
    float q = 0.0f;
};

// An untextured corner that no edge fades.
inline BatchVertex batchSolidVertex(float x, float y, Color color) {
    return BatchVertex{x, y, 1.0f, 1.0f, color};
}

// Who calls: InitWindow, once the GL context is current. sceneWidth x
// sceneHeight is the game's drawing size; the scene's buffer starts at that
// size. Returns false (and leaves nothing behind) when the GL objects cannot
// be made. msaaWanted asks for smooth edges: the shapes' own fringes, or,
// after batchChooseMultisampling(true), a 4-sample scene buffer (single-sample
// when the driver refuses it).
bool batchInit(int sceneWidth, int sceneHeight, bool msaaWanted);
// Smooth edges from a 4-sample scene buffer rather than the shapes' fringes,
// for windows opened from now on. Who calls: the test hooks
// (testingUseMultisampling), to set the two ways side by side.
void batchChooseMultisampling(bool on);
// Whether shapes draw their own smooth fringes.
bool batchSmoothEdges();
// Pixels of the current target per drawing unit, the camera left out (HiDPI
// scenes have more than one).
float batchTargetScale();
// Drawing units that make one pixel of the current target, camera zoom
// included: the width of a shape's smooth fringe.
float batchUnitsPerPixel();
// Where a point in drawing units lands on the current target, in its pixels
// from the top left, camera included.
Vector2 batchTargetPixel(Vector2 p);
// Whether the camera keeps the axes (no rotation): an axis-aligned edge
// stays one.
bool batchKeepsAxes();
// Waits until the GL has drawn everything submitted (benchmarks).
void batchFinish();
// Who calls: CloseWindow, while the GL context is still current.
void batchShutdown();
// Who calls: the browser backend, when the page's WebGL context is lost.
// Every GL name is forgotten, not deleted (the context that comes back
// refuses the old ones), and nothing is drawn until batchRestoreContext.
void batchLoseContext();
// Who calls: the browser backend, when the context is given back. Makes every
// GL object again, as batchInit does, the game's textures under their old
// handles: images uploaded again, render textures cleared. False when that
// fails; the batch then stays without a context.
bool batchRestoreContext();
bool batchReady();
int batchSceneSamples();  // 0 when the scene is single-sample

// Draws the pending triangles now.
void batchFlush();
// A translucent colour over the whole target, folded into what the pass
// already drew when the pass decides every pixel of the target: the picture
// is the one drawing it would give, for no pass over the pixels. False when
// it cannot be folded; the caller then draws it (batchTargetArea).
bool batchVeil(Color color);
// The whole current target in drawing units under the camera: the rectangle
// that covers every pixel of it.
Rectangle batchTargetArea();

// Texture for the following triangles; 0 selects the 1x1 white texture.
void batchUseTexture(unsigned int textureId);
// The same, the texture averaged over each pixel's square instead of
// sampled: the bitmap font away from the picture's own size, and textures
// shown smaller than 1:1. At
// pixelsPerTexel 1 or more (the texture's scale on the target, camera
// included) a cheaper shader does it.
void batchUseAveragedTexture(unsigned int textureId, float pixelsPerTexel);
// Appends one triangle; texture coordinates only matter for glyphs. One whose
// three corners have alpha 0 changes no pixel and is dropped.
void batchTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
// The quad abcd (corners in order round it) as triangles abc and acd, placed
// on a whole pair of triangles from its run's start (see kVerticesPerPair in
// batch_gl.h).
void batchQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
               const BatchVertex& d);
// Untextured triangle and quad (corners in order round the quad).
void batchSolidTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
void batchSolidQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);

// The world-to-target transform: screen = rotate(scale * (p - target)) + offset.
// Identity is target 0, offset 0, scale 1, rotation 0.
void batchSetCamera(Vector2 offset, Vector2 target, float rotationDeg, float zoom);
void batchResetCamera();

// Target selection: the scene, or a render texture's framebuffer.
void batchTargetScene();
void batchTargetFramebuffer(unsigned int framebufferId, int width, int height);
void batchClear(Color color);

// RGBA8 textures for the font atlas and render textures, by handle
// (texture_slots.h); 0 without a window. rgba, when not null, must stay as it
// is while the texture lives: it is uploaded again after a lost context.
unsigned int batchCreateTexture(int width, int height, const unsigned char* rgba, bool nearest);
void batchDeleteTexture(unsigned int textureId);
// Copies a texture's pixels, rows bottom-first as GL keeps them.
bool batchReadTexture(unsigned int textureId, int width, int height, unsigned char* rgbaOut);

// Who calls: BeginDrawing, with the window's drawable size in pixels. Sizes
// the scene's buffer for the picture the drawable shows (re-made only when
// that size changes; an empty drawable, a minimised window, keeps it).
void batchFitScene(int dstWidth, int dstHeight);
PixelSize batchSceneBufferSize();
// Lowers the largest scene buffer below what GL allows and the memory cap;
// 0 x 0 restores those.
void batchLimitScene(int maxWidth, int maxHeight);

// Who calls: EndDrawing, before swapping. Finishes the scene on the window's
// default framebuffer of dstWidth x dstHeight pixels, placed by
// fitPresentRect, the bars cleared to black (a scene buffer is resolved and
// copied there first).
void presentScene(int dstWidth, int dstHeight);
// The size of the drawable the last presentScene showed the scene on.
PixelSize batchPresentedSize();
// Copies out what the last presentScene showed on the window, bars included
// (rows bottom-first); rgbaOut holds width x height pixels. The window's back
// buffer is undefined after a swap, so this needs batchKeepPresentedFrames,
// which copies every presented frame before the swap; a scene kept in a
// buffer of its own is presented once more instead.
bool batchReadPresentedFrame(unsigned char* rgbaOut, int width, int height);
void batchKeepPresentedFrames(bool keep);

// Vertices taken by batchTriangle since batchInit (tests and benchmarks).
long batchVerticesTaken();
// Since batchInit: the pixels the drawn triangles covered on their targets,
// counted once for every triangle over them (the overdraw), while counting is
// on (batchCountPixels; off unless a test or benchmark asks), and the draws.
void batchCountPixels(bool on);
double batchPixelsFilled();
long batchDrawCalls();

// How many GL errors were pending; clears them.
int batchTakeGlErrors();

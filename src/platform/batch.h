// The triangle batch and the render targets, shared by the files of the
// platform layer (never included by the game).
//
// Every shape and glyph becomes triangles in one vertex array. The array is
// drawn (flushed) only when the texture, the render target or the camera
// transform changes, when it is full, and when a frame or a texture mode ends,
// so a whole frame of shapes costs a handful of draw calls.
//
// The frame is drawn into a framebuffer of the layer's own, the scene
// (multisampled when 4x MSAA was asked for). The game always draws in game
// pixels, the drawing size; the scene's buffer is as large as the picture is
// shown on the window, in the window's physical pixels, and the projection
// maps the game's pixels onto it, so shapes and text are rasterised sharp on
// large windows and scaled (HiDPI) displays. Presenting that scene on the
// window is a separate step, presentScene: a 1:1 copy, except on windows
// smaller than the drawing (the buffer stays at the drawing size and is
// shrunk) and past the buffer's cap (it is enlarged); see sceneSizeFor.
#pragma once

#include "platform/platform.h"
#include "platform/present_rect.h"

struct BatchVertex {
    float x;
    float y;
    float u;
    float v;
    Color color;
};

// Who calls: InitWindow, once the GL context is current. sceneWidth x
// sceneHeight is the game's drawing size; the scene's buffer starts at that
// size. Returns false (and leaves nothing behind) when the GL objects cannot
// be made. msaaWanted asks for a 4-sample scene; when the driver refuses it
// the scene is single-sample.
bool batchInit(int sceneWidth, int sceneHeight, bool msaaWanted);
// Who calls: CloseWindow, while the GL context is still current.
void batchShutdown();
bool batchReady();
int batchSceneSamples();  // 0 when the scene is single-sample

// Draws the pending triangles now.
void batchFlush();

// Texture for the following triangles; 0 selects the 1x1 white texture.
void batchUseTexture(unsigned int textureId);
// Appends one triangle; texture coordinates only matter for glyphs.
void batchTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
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

// RGBA8 textures for the font atlas and render textures.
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

// Who calls: EndDrawing, before swapping. Resolves the scene and shows it on
// the window's default framebuffer of dstWidth x dstHeight pixels, placed by
// fitPresentRect, the bars cleared to black.
void presentScene(int dstWidth, int dstHeight);
// The size of the drawable the last presentScene showed the scene on.
PixelSize batchPresentedSize();
// Presents the last scene once more, the same way, into an off-screen image
// of that drawable size, and copies it out (rows bottom-first): what the
// window showed, bars included, without reading the window itself, whose
// back buffer is undefined after a swap. rgbaOut holds width x height pixels.
bool batchReadPresentedFrame(unsigned char* rgbaOut, int width, int height);

// How many GL errors were pending; clears them.
int batchTakeGlErrors();

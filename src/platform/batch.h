// The triangle batch and the render targets, shared by the files of the
// platform layer (never included by the game).
//
// Every shape and glyph becomes triangles in one vertex array. The array is
// drawn (flushed) only when the texture, the render target or the camera
// transform changes, when it is full, and when a frame or a texture mode ends,
// so a whole frame of shapes costs a handful of draw calls.
//
// The frame is drawn into a framebuffer of the layer's own, the scene, at the
// game's drawing size (multisampled when 4x MSAA was asked for). Presenting
// that scene on the window is a separate step, presentScene, which is the one
// place that knows the window's drawable size.
#pragma once

#include "platform/platform.h"

struct BatchVertex {
    float x;
    float y;
    float u;
    float v;
    Color color;
};

// Who calls: InitWindow, once the GL context is current. Returns false (and
// leaves nothing behind) when the GL objects cannot be made. msaaWanted asks
// for a 4-sample scene; when the driver refuses it the scene is single-sample.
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
// The last presented scene (resolved, single-sample), rows bottom-first.
bool batchReadPresentedScene(unsigned char* rgbaOut);

// Where a source picture of srcW x srcH lands on a drawable of dstW x dstH:
// as large as fits, aspect kept, centred (bars left and right or above and
// below when the aspects differ).
struct PresentRect {
    int x;
    int y;
    int width;
    int height;
};
PresentRect fitPresentRect(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

// Who calls: EndDrawing, before swapping. Resolves the scene and copies it
// onto the window's default framebuffer of dstWidth x dstHeight pixels.
void presentScene(int dstWidth, int dstHeight);

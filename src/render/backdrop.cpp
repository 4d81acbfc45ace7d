// The gradient, grid, scanlines and arena frame behind everything. The title
// screen draws it flat; the arena scene draws it inside the shaking camera.
//
// The gradient, grid and scanlines never change, so while the window is open
// they are one texture, drawn once by loadBackdrop: each frame then fills the
// screen once, where the shapes would fill it once for the gradient and
// nearly once more for two hundred one-pixel lines. Without the texture (a
// window that never loaded it) the same shapes are drawn every frame.
//
// The texture reaches past the screen on every side by more than the shake
// can move it, and what lies past the ground there is the frame's black. A
// shaking camera so leaves no edge of the screen bare: the texture still
// covers every pixel, opaque, so no tile at an edge needs blending. The
// picture is what the clear showed there.
#include "render/render.h"

#include "game/drawing_size.h"

namespace {
// Past the ground on each side: more than the shake's 10 px swing, so the
// texture covers the screen however the camera stands. Whole pixels keep
// the ground's lines on whole pixels.
constexpr int kMargin = 16;  // px
constexpr Color kBare = {0, 0, 0, 255};  // the frame's clear, where no ground is

// Corner colours in DrawRectangleGradientEx's order.
constexpr Color kGradientTopLeft = {6, 8, 17, 255};
constexpr Color kGradientBottomLeft = {13, 7, 27, 255};
constexpr Color kGradientBottomRight = {3, 13, 20, 255};
constexpr Color kGradientTopRight = {8, 5, 17, 255};

constexpr int kGridStep = 32;  // px
constexpr Color kGridColor = {49, 64, 92, 24};
constexpr int kScanlineFirst = 1;  // px
constexpr int kScanlineStep = 4;   // px
constexpr Color kScanlineColor = {0, 0, 0, 18};

constexpr float kFrameThick = 3.0f;  // px
constexpr Color kFrameColor = {61, 85, 112, 190};
constexpr float kHairlineGap = 5.0f;  // px outside the frame
constexpr Color kHairlineColor = {80, 240, 255, 45};

// From loadBackdrop to unloadBackdrop; id 0 otherwise.
RenderTexture2D backdropTexture = {};
int backdropPaintedAt = 0;  // GetGraphicsResetCount when it was drawn

void drawBackdropGround() {
    DrawRectangleGradientEx({0.0f, 0.0f, float(kDrawingWidth), float(kDrawingHeight)}, kGradientTopLeft,
                            kGradientBottomLeft, kGradientBottomRight, kGradientTopRight);
    for (int x = 0; x < kDrawingWidth; x += kGridStep) DrawLine(x, 0, x, kDrawingHeight, kGridColor);
    for (int y = 0; y < kDrawingHeight; y += kGridStep) DrawLine(0, y, kDrawingWidth, y, kGridColor);
    for (int y = kScanlineFirst; y < kDrawingHeight; y += kScanlineStep) {
        DrawLine(0, y, kDrawingWidth, y, kScanlineColor);
    }
}

void paintBackdrop() {
    BeginTextureMode(backdropTexture);
    ClearBackground(kBare);
    Camera2D margin = {};
    margin.offset = {float(kMargin), float(kMargin)};
    margin.zoom = 1.0f;
    BeginMode2D(margin);
    drawBackdropGround();
    EndMode2D();
    EndTextureMode();
    backdropPaintedAt = GetGraphicsResetCount();
}
}  // namespace

void loadBackdrop() {
    if (backdropTexture.id != 0) return;
    backdropTexture = LoadRenderTexture(kDrawingWidth + 2 * kMargin, kDrawingHeight + 2 * kMargin);
    if (backdropTexture.id == 0) return;
    // Texel for pixel, as the lines were drawn: a shaking camera moves them by
    // whole pixels and does not blur them, and nearest texels cost a software
    // GL a quarter of filtered ones.
    SetTextureFilter(backdropTexture.texture, TEXTURE_FILTER_POINT);
    paintBackdrop();
}

void repaintBackdropIfCleared() {
    if (backdropTexture.id != 0 && backdropPaintedAt != GetGraphicsResetCount()) paintBackdrop();
}

void unloadBackdrop() {
    if (backdropTexture.id == 0) return;
    UnloadRenderTexture(backdropTexture);
    backdropTexture = RenderTexture2D{};
}

void drawBackdrop(const World& world) {
    if (backdropTexture.id != 0) {
        // Render textures hold their picture upside down: a negative height
        // flips it. The texture is opaque, so it replaces whatever was there,
        // the frame's clear with it.
        const float m = float(kMargin);
        DrawTextureRecOpaque(backdropTexture.texture,
                             {0.0f, 0.0f, float(kDrawingWidth) + 2 * m, -(float(kDrawingHeight) + 2 * m)},
                             {-m, -m});
    } else {
        drawBackdropGround();
    }

    const Rectangle a = world.arena;
    DrawRectangleLinesEx(a, kFrameThick, kFrameColor);
    DrawRectangleLinesEx({a.x - kHairlineGap, a.y - kHairlineGap, a.width + 2 * kHairlineGap,
                          a.height + 2 * kHairlineGap},
                         1.0f, kHairlineColor);
}

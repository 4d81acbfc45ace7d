// vz_make_icons DIR: the application icon at every size the desktop and the
// browser page's manifest ask for, drawn by the game's own renderer and
// written as DIR/varnek-zolt-<size>.png; the window's icon size also as
// DIR/varnek-zolt-<size>.rgba, its bare RGBA pixels, which the build compiles
// into the game (cmake/window_icon.cmake).
//
// The icon is the Round in flight on the dark arena: its trail sweeping in
// from the lower left, the cyan tail, the white core with its glow and the
// spinning arc around it, inside the arena frame. Each size is drawn eight
// times larger (or more, for the small ones) into a render texture and
// box-filtered down, so edges are smooth whatever the driver's multisampling.
// Lines have a floor in icon pixels so the small sizes stay legible.
//
// Built on demand only (target vz_make_icons); scripts/icons.sh runs it and
// the PNGs it makes are kept in packaging/icons/, so a normal build needs no
// OpenGL context for them.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/window_icon.h"
#include "platform/platform.h"
#include "render/palette.h"
#include "render/render.h"

namespace {
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};  // px; 192 and 512 for the page
constexpr int kRenderSize = 1024;                         // px of the drawing each size is filtered from
constexpr int kWindowSize = 64;                           // px; the hidden window only carries the context

constexpr Color kArenaDark = {7, 9, 19, 255};          // the backdrop's gradient, flattened
constexpr Color kArenaFrame = {61, 85, 112, 255};      // the arena frame, opaque
constexpr Color kGridLine = {49, 64, 92, 70};          // the backdrop grid, stronger at icon size
constexpr Color kTrailColor = kCyan;                   // a NEEDLE round, as in the first chamber

// Shape of the icon in units of its side; floors in icon pixels.
constexpr float kMargin = 1.0f / 32.0f;
constexpr float kRoundness = 0.36f;                // of the tile's half side
constexpr float kFrameWidth = 1.0f / 56.0f, kFrameFloor = 1.0f;
constexpr int kGridCells = 6;                      // across the tile
constexpr int kGridFromSize = 48;                  // px; below this the grid is noise
constexpr Vector2 kTrailStart = {0.12f, 0.84f};
constexpr Vector2 kTrailBend = {0.34f, 0.82f};     // quadratic control point
constexpr Vector2 kRoundAt = {0.52f, 0.52f};
constexpr Vector2 kHostAt = {0.78f, 0.24f};
constexpr int kHostWeapon = 1;                     // FANSHOT: its pink stands apart from the cyan
constexpr float kHostDrawnRadius = 18.0f;          // px in the game
constexpr float kHostRadius = 0.085f;
constexpr int kHostFromSize = 48;                  // px; below this the Host crowds the Round
constexpr int kTrailSegments = 24;
constexpr float kTrailThick = 0.085f, kTrailFloor = 1.5f;
constexpr float kTrailAlpha = 0.75f;               // at the Round's end
constexpr float kTailLength = 0.15f, kTailThick = 0.055f, kTailAlpha = 0.7f;
constexpr float kCoreRadius = 0.075f, kCoreFloor = 1.4f;
constexpr float kArcInner = 0.135f, kArcOuter = 0.175f, kArcFloor = 1.1f;  // arc width floor
constexpr float kArcStart = -60.0f, kArcSweep = 220.0f;                   // degrees

struct IconCanvas {
    float side;   // render pixels per icon side
    float pixel;  // render pixels per icon pixel
};

float scaled(const IconCanvas& c, float units, float floorPx) {
    return std::fmax(units * c.side, floorPx * c.pixel);
}

Vector2 at(const IconCanvas& c, Vector2 unit) { return {unit.x * c.side, unit.y * c.side}; }

Vector2 trailPoint(float t) {
    const float u = 1.0f - t;
    return {u * u * kTrailStart.x + 2.0f * u * t * kTrailBend.x + t * t * kRoundAt.x,
            u * u * kTrailStart.y + 2.0f * u * t * kTrailBend.y + t * t * kRoundAt.y};
}

// How far a grid line at distance d from the tile's straight edge must stay
// from the other edges to clear a rounded corner of radius r.
float cornerInset(float d, float r) {
    if (d >= r) return 0.0f;
    const float k = r - d;
    return r - std::sqrt(r * r - k * k);
}

void drawTile(const IconCanvas& c, int iconSize) {
    const float margin = std::round(kMargin * float(iconSize)) * c.pixel;
    const float frame = scaled(c, kFrameWidth, kFrameFloor);
    const Rectangle outer = {margin, margin, c.side - 2.0f * margin, c.side - 2.0f * margin};
    const Rectangle inner = {outer.x + frame, outer.y + frame, outer.width - 2.0f * frame,
                             outer.height - 2.0f * frame};
    DrawRectangleRounded(outer, kRoundness, 0, kArenaFrame);
    DrawRectangleRounded(inner, kRoundness * outer.width / inner.width, 0, kArenaDark);
    if (iconSize < kGridFromSize) return;

    const float radius = kRoundness * outer.width * 0.5f - frame;
    const float cell = inner.width / float(kGridCells);
    for (int i = 1; i < kGridCells; ++i) {
        const float d = cell * float(i < kGridCells / 2 ? i : kGridCells - i);
        const float inset = cornerInset(d, radius);
        const float along = cell * float(i);
        DrawLineEx({inner.x + along, inner.y + inset}, {inner.x + along, inner.y + inner.height - inset},
                   c.pixel, kGridLine);
        DrawLineEx({inner.x + inset, inner.y + along}, {inner.x + inner.width - inset, inner.y + along},
                   c.pixel, kGridLine);
    }
}

void drawRoundInFlight(const IconCanvas& c) {
    const float thick = scaled(c, kTrailThick, kTrailFloor);
    for (int i = 1; i <= kTrailSegments; ++i) {
        const float k = float(i) / float(kTrailSegments);
        const float from = float(i - 1) / float(kTrailSegments);
        DrawLineEx(at(c, trailPoint(from)), at(c, trailPoint(k)), thick * (0.25f + 0.75f * k),
                   Fade(kTrailColor, kTrailAlpha * k));
    }

    const Vector2 centre = at(c, kRoundAt);
    const Vector2 back = trailPoint(0.9f);
    Vector2 dir = {kRoundAt.x - back.x, kRoundAt.y - back.y};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = {dir.x / len, dir.y / len};
    const float tail = kTailLength * c.side;
    DrawLineEx({centre.x - dir.x * tail, centre.y - dir.y * tail}, centre,
               scaled(c, kTailThick, kTrailFloor), Fade(kTrailColor, kTailAlpha));

    drawGlow(centre, scaled(c, kCoreRadius, kCoreFloor), kInkWhite);
    const float arcInner = kArcInner * c.side;
    const float arcOuter = std::fmax(kArcOuter * c.side, arcInner + kArcFloor * c.pixel);
    DrawRing(centre, arcInner, arcOuter, kArcStart, kArcStart + kArcSweep, 0, kTrailColor);
}

// The Host the Round is about to take, drawn by the game at its own scale
// and zoomed to the icon, facing the Round.
void drawTargetHost(const IconCanvas& c) {
    Camera2D camera = {};
    camera.zoom = kHostRadius * c.side / kHostDrawnRadius;
    camera.offset = at(c, kHostAt);
    BeginMode2D(camera);
    Vector2 facing = {kRoundAt.x - kHostAt.x, kRoundAt.y - kHostAt.y};
    const float len = std::sqrt(facing.x * facing.x + facing.y * facing.y);
    drawHostBody({0.0f, 0.0f}, {facing.x / len, facing.y / len}, kHostWeapon, false, false, 0.0f);
    EndMode2D();
}

// Averages factor x factor blocks. The texture holds colour already
// multiplied by coverage (the batch blends alpha as "over" onto a clear,
// transparent target), so the average is exact and only the result is
// divided back out.
std::vector<unsigned char> boxFilter(const Image& big, int size, int factor) {
    std::vector<unsigned char> out(size_t(size) * size * 4);
    const unsigned char* src = static_cast<const unsigned char*>(big.data);
    const float samples = float(factor * factor);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < factor; ++sy) {
                const unsigned char* row = src + (size_t(y * factor + sy) * big.width + size_t(x * factor)) * 4;
                for (int sx = 0; sx < factor * 4; ++sx) sum[sx % 4] += row[sx];
            }
            unsigned char* p = &out[(size_t(y) * size + x) * 4];
            const float alpha = sum[3] / samples;
            for (int ch = 0; ch < 3; ++ch) {
                const float v = alpha > 0.0f ? sum[ch] / samples * 255.0f / alpha : 0.0f;
                p[ch] = static_cast<unsigned char>(std::fmin(255.0f, v + 0.5f));
            }
            p[3] = static_cast<unsigned char>(alpha + 0.5f);
        }
    }
    return out;
}

bool writePixels(const std::vector<unsigned char>& pixels, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    std::printf("%s %s\n", written ? "wrote" : "FAILED", path.c_str());
    return written;
}

bool writeIcon(int size, const std::string& dir) {
    const int factor = kRenderSize / size;
    const int big = size * factor;
    const IconCanvas canvas = {float(big), float(factor)};

    RenderTexture2D target = LoadRenderTexture(big, big);
    if (target.id == 0) return false;
    BeginTextureMode(target);
    ClearBackground({0, 0, 0, 0});
    drawTile(canvas, size);
    if (size >= kHostFromSize) drawTargetHost(canvas);
    drawRoundInFlight(canvas);
    EndTextureMode();

    Image image = LoadImageFromTexture(target.texture);
    ImageFlipVertical(&image);
    std::vector<unsigned char> pixels = boxFilter(image, size, factor);
    UnloadImage(image);
    UnloadRenderTexture(target);

    const Image icon = {pixels.data(), size, size, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    const std::string path = dir + "/varnek-zolt-" + std::to_string(size) + ".png";
    bool written = ExportImage(icon, path.c_str());
    std::printf("%s %s\n", written ? "wrote" : "FAILED", path.c_str());
    if (size == kWindowIconSize) written = writePixels(pixels, dir + "/varnek-zolt-" + std::to_string(size) + ".rgba") && written;
    return written;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vz_make_icons DIR\n");
        return 2;
    }
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(kWindowSize, kWindowSize, "VARNEK//ZOLT icons");
    if (!IsWindowReady()) {
        std::fprintf(stderr, "vz_make_icons: no OpenGL window could be opened\n");
        return 2;
    }
    bool ok = true;
    for (int size : kSizes) ok = writeIcon(size, argv[1]) && ok;
    CloseWindow();
    return ok ? 0 : 1;
}

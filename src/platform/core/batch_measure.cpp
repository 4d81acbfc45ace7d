// The batch's measuring equipment, for tests and benchmarks: the vertices it
// took, the draws it made and, only while switched on (batchCountPixels),
// the pixels its triangles covered on their targets, a pixel once for every
// triangle over it. Off in play, where working out every triangle's area
// would be paid for in every frame (bench/frame_instructions.sh shows it).
#include "platform/core/batch_gl.h"

#include <cmath>

bool pixelsCounted = false;

// As the pixel count takes it: the GL fills no pixel off the target. Whole,
// unless the camera carries a corner off it.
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

void countDrawnRun(const DrawRun& run) {
    if (pixelsCounted) {
        const float scale = pixelsPerUnit(run.camera);
        batch.pixelsFilled += run.area * scale * scale;
    }
    ++batch.drawCalls;
}

void batchCountPixels(bool on) { pixelsCounted = on; }
long batchVerticesTaken() { return batch.taken; }
double batchPixelsFilled() { return batch.pixelsFilled; }
long batchDrawCalls() { return batch.drawCalls; }

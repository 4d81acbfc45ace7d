// The geometry of the shape calls: every shape becomes untextured triangles
// in the batch, in the coordinates of the current camera.
//
// Angles are degrees, 0 along +x and growing clockwise on the screen (a point
// at angle a is centre + r * (cos a, sin a) with y down). Curves get at least
// the segments the caller asks for, and more when the radius needs them to
// look round; the vertices always land exactly on the requested arc.
#include <cmath>
#include <utility>

#include "platform/batch.h"
#include "platform/platform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr float kArcTolerancePx = 0.2f;  // largest gap between a true curve and its chords
constexpr int kMinSegmentsPerTurn = 8;
constexpr int kMaxSegmentsPerTurn = 720;

int segmentsForArc(float radius, double sweepDeg) {
    double turns = sweepDeg / 360.0;
    double perTurn = kMinSegmentsPerTurn;
    if (radius > kArcTolerancePx) {
        double step = 2.0 * std::acos(1.0 - kArcTolerancePx / radius);  // radians per chord
        perTurn = std::fmax(perTurn, 2.0 * kPi / step);
    }
    perTurn = std::fmin(perTurn, kMaxSegmentsPerTurn);
    int n = static_cast<int>(std::ceil(perTurn * turns - 1e-9));
    return n < 1 ? 1 : n;
}

Vector2 onCircle(Vector2 centre, float radius, double angleDeg) {
    double a = angleDeg * kRadiansPerDegree;
    return Vector2{centre.x + radius * static_cast<float>(std::cos(a)),
                   centre.y + radius * static_cast<float>(std::sin(a))};
}

// The band between two radii over [startDeg, startDeg + sweepDeg] in n equal
// steps; a zero inner radius gives a sector (or a polygon when n is small).
void drawArcBand(Vector2 centre, float inner, float outer, double startDeg, double sweepDeg, int n,
                 Color color) {
    bool fullTurn = sweepDeg >= 360.0;
    Vector2 firstInner = onCircle(centre, inner, startDeg);
    Vector2 firstOuter = onCircle(centre, outer, startDeg);
    Vector2 prevInner = firstInner;
    Vector2 prevOuter = firstOuter;
    for (int i = 1; i <= n; ++i) {
        double a = startDeg + sweepDeg * static_cast<double>(i) / static_cast<double>(n);
        bool last = i == n;
        // A full turn closes on its own first vertices, so no seam opens.
        Vector2 nextInner = last && fullTurn ? firstInner : onCircle(centre, inner, a);
        Vector2 nextOuter = last && fullTurn ? firstOuter : onCircle(centre, outer, a);
        if (inner <= 0.0f) {
            batchSolidTriangle(centre, prevOuter, nextOuter, color);
        } else {
            batchSolidQuad(prevInner, prevOuter, nextOuter, nextInner, color);
        }
        prevInner = nextInner;
        prevOuter = nextOuter;
    }
}

void fillRect(float x, float y, float w, float h, Color color) {
    batchSolidQuad(Vector2{x, y}, Vector2{x + w, y}, Vector2{x + w, y + h}, Vector2{x, y + h}, color);
}

// A quad of the given width along a segment, reaching `cap` beyond each end.
void drawSegmentQuad(Vector2 from, Vector2 to, float width, float cap, Color color) {
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    float length = std::sqrt(dx * dx + dy * dy);
    float ux = 1.0f;
    float uy = 0.0f;
    if (length > 0.0f) {
        ux = dx / length;
        uy = dy / length;
    }
    float nx = -uy * width * 0.5f;
    float ny = ux * width * 0.5f;
    Vector2 a = {from.x - ux * cap, from.y - uy * cap};
    Vector2 b = {to.x + ux * cap, to.y + uy * cap};
    batchSolidQuad(Vector2{a.x + nx, a.y + ny}, Vector2{b.x + nx, b.y + ny},
                   Vector2{b.x - nx, b.y - ny}, Vector2{a.x - nx, a.y - ny}, color);
}

BatchVertex solidVertex(float x, float y, Color color) { return BatchVertex{x, y, 0.0f, 0.0f, color}; }

unsigned char mean4(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    return static_cast<unsigned char>((a + b + c + d + 2) / 4);
}

}  // namespace

// A one-pixel line between pixel centres, with half-pixel caps: a horizontal
// line at y covers exactly row y, a vertical one at x exactly column x, from
// the start pixel to the end pixel inclusive.
void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color) {
    Vector2 from = {static_cast<float>(startPosX) + 0.5f, static_cast<float>(startPosY) + 0.5f};
    Vector2 to = {static_cast<float>(endPosX) + 0.5f, static_cast<float>(endPosY) + 0.5f};
    drawSegmentQuad(from, to, 1.0f, 0.5f, color);
}

void DrawLineEx(Vector2 startPos, Vector2 endPos, float thick, Color color) {
    if (startPos.x == endPos.x && startPos.y == endPos.y) return;
    drawSegmentQuad(startPos, endPos, thick, 0.0f, color);
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    fillRect(static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(width),
             static_cast<float>(height), color);
}

void DrawRectangleRec(Rectangle rec, Color color) {
    fillRect(rec.x, rec.y, rec.width, rec.height, color);
}

// Four bands inside the rectangle, never overlapping, so a translucent border
// has one even shade.
void DrawRectangleLinesEx(Rectangle rec, float lineThick, Color color) {
    if (lineThick <= 0.0f || rec.width <= 0.0f || rec.height <= 0.0f) return;
    float t = std::fmin(lineThick, std::fmin(rec.width, rec.height) * 0.5f);
    float side = rec.height - 2.0f * t;
    fillRect(rec.x, rec.y, rec.width, t, color);
    fillRect(rec.x, rec.y + rec.height - t, rec.width, t, color);
    if (side > 0.0f) {
        fillRect(rec.x, rec.y + t, t, side, color);
        fillRect(rec.x + rec.width - t, rec.y + t, t, side, color);
    }
}

// Four triangles meeting at a centre of the mean colour, so the blend is
// symmetric instead of following one diagonal.
void DrawRectangleGradientEx(Rectangle rec, Color topLeft, Color bottomLeft, Color bottomRight,
                             Color topRight) {
    Color mid = {mean4(topLeft.r, bottomLeft.r, bottomRight.r, topRight.r),
                 mean4(topLeft.g, bottomLeft.g, bottomRight.g, topRight.g),
                 mean4(topLeft.b, bottomLeft.b, bottomRight.b, topRight.b),
                 mean4(topLeft.a, bottomLeft.a, bottomRight.a, topRight.a)};
    float l = rec.x;
    float t = rec.y;
    float r = rec.x + rec.width;
    float b = rec.y + rec.height;
    BatchVertex tl = solidVertex(l, t, topLeft);
    BatchVertex bl = solidVertex(l, b, bottomLeft);
    BatchVertex br = solidVertex(r, b, bottomRight);
    BatchVertex tr = solidVertex(r, t, topRight);
    BatchVertex c = solidVertex(l + rec.width * 0.5f, t + rec.height * 0.5f, mid);
    batchUseTexture(0);
    batchTriangle(tl, bl, c);
    batchTriangle(bl, br, c);
    batchTriangle(br, tr, c);
    batchTriangle(tr, tl, c);
}

void DrawRectangleRounded(Rectangle rec, float roundness, int segments, Color color) {
    if (rec.width <= 0.0f || rec.height <= 0.0f) return;
    if (roundness <= 0.0f) {
        DrawRectangleRec(rec, color);
        return;
    }
    float radius = std::fmin(roundness, 1.0f) * std::fmin(rec.width, rec.height) * 0.5f;
    int n = segments > 0 ? segments : segmentsForArc(radius, 90.0);
    float x = rec.x;
    float y = rec.y;
    float w = rec.width;
    float h = rec.height;
    fillRect(x + radius, y, w - 2.0f * radius, h, color);
    fillRect(x, y + radius, radius, h - 2.0f * radius, color);
    fillRect(x + w - radius, y + radius, radius, h - 2.0f * radius, color);
    struct Corner {
        float cx, cy;  // corner circle centre as fractions of the inner box
        double startDeg;
    };
    static constexpr Corner kCorners[4] = {
        {0.0f, 0.0f, 180.0}, {1.0f, 0.0f, 270.0}, {1.0f, 1.0f, 0.0}, {0.0f, 1.0f, 90.0}};
    for (const Corner& k : kCorners) {
        Vector2 c = {x + radius + k.cx * (w - 2.0f * radius), y + radius + k.cy * (h - 2.0f * radius)};
        drawArcBand(c, 0.0f, radius, k.startDeg, 90.0, n, color);
    }
}

void DrawCircleV(Vector2 center, float radius, Color color) {
    if (radius <= 0.0f) return;
    drawArcBand(center, 0.0f, radius, 0.0, 360.0, segmentsForArc(radius, 360.0), color);
}

void DrawCircleLinesV(Vector2 center, float radius, Color color) {
    if (radius <= 0.0f) return;
    float outer = radius + 0.5f;
    drawArcBand(center, std::fmax(radius - 0.5f, 0.0f), outer, 0.0, 360.0,
                segmentsForArc(outer, 360.0), color);
}

void DrawRing(Vector2 center, float innerRadius, float outerRadius, float startAngle, float endAngle,
              int segments, Color color) {
    if (startAngle > endAngle) std::swap(startAngle, endAngle);
    if (innerRadius > outerRadius) std::swap(innerRadius, outerRadius);
    double sweep = std::fmin(static_cast<double>(endAngle) - startAngle, 360.0);
    if (!(sweep > 0.0) || !(outerRadius > 0.0f)) return;
    int n = segmentsForArc(outerRadius, sweep);
    if (segments > n) n = segments;
    drawArcBand(center, innerRadius, outerRadius, startAngle, sweep, n, color);
}

void DrawPoly(Vector2 center, int sides, float radius, float rotation, Color color) {
    if (sides < 3) sides = 3;
    drawArcBand(center, 0.0f, radius, rotation, 360.0, sides, color);
}

// The outline's edges are lineThick thick measured square to each side, with
// the outer corners on the polygon's radius.
void DrawPolyLinesEx(Vector2 center, int sides, float radius, float rotation, float lineThick,
                     Color color) {
    if (sides < 3) sides = 3;
    if (!(lineThick > 0.0f)) return;
    float inner = radius - lineThick / static_cast<float>(std::cos(kPi / sides));
    drawArcBand(center, std::fmax(inner, 0.0f), radius, rotation, 360.0, sides, color);
}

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

// ---- Smooth edges -------------------------------------------------------------
//
// With smooth edges on, every edge that does not sit on whole pixels gets a
// fringe one pixel wide, centred on the true edge: the shape's body is inset
// by half a pixel and a band of triangles fades from its colour there to
// alpha 0 half a pixel outside, so a pixel's share of the colour follows how
// far its centre lies from the edge. Coverage is continuous, which gives a
// circle's rim as many levels as the fringe crosses pixels (multisampling
// gives five). Edges inside one shape (a ring's segments, a fan's spokes)
// get no fringe, so translucent shapes show no seams. Shapes thinner than
// a pixel are widened to one and made fainter in proportion, keeping their
// weight.

constexpr int kMaxLoop = 2 * (kMaxSegmentsPerTurn + 2);  // outline points of one shape

BatchVertex solidVertex(float x, float y, Color color) { return BatchVertex{x, y, 0.0f, 0.0f, color}; }
constexpr float kMiterLimitSq = 16.0f;  // a fringe's corner reaches at most 4x its width out

// Outlines are built here and never allocated; the layer draws from one thread.
Vector2 loopPoints[kMaxLoop];
Vector2 insetPoints[kMaxLoop];
Vector2 outsetPoints[kMaxLoop];

Color withAlpha(Color c, float k) {
    float a = static_cast<float>(c.a) * (k < 1.0f ? k : 1.0f);
    c.a = static_cast<unsigned char>(a + 0.5f);
    return c;
}

float signedArea(const Vector2* p, int n) {
    float twice = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

// Unit normal of edge a -> b on the side `side` (+1 or -1) picks.
Vector2 edgeNormal(Vector2 a, Vector2 b, float side) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f) return Vector2{0.0f, 0.0f};
    return Vector2{side * dy / length, -side * dx / length};
}

// Fringes the closed loop p[0..n) on the side `outward` (+1: the side away
// from the area the loop's winding encloses; -1: towards it, for a hole) and
// leaves the body's inset corners in insetPoints[first..first + n).
void fringeLoop(const Vector2* p, int n, float outward, float half, Color color, int first) {
    float side = (signedArea(p, n) >= 0.0f ? 1.0f : -1.0f) * outward;
    Vector2* inset = insetPoints + first;
    Vector2* outset = outsetPoints + first;
    for (int i = 0; i < n; ++i) {
        Vector2 n0 = edgeNormal(p[(i + n - 1) % n], p[i], side);
        Vector2 n1 = edgeNormal(p[i], p[(i + 1) % n], side);
        // A repeated point (a rounded rectangle's sides of length 0) bends nothing.
        if (n0.x == 0.0f && n0.y == 0.0f) n0 = n1;
        if (n1.x == 0.0f && n1.y == 0.0f) n1 = n0;
        float mx = 0.5f * (n0.x + n1.x);
        float my = 0.5f * (n0.y + n1.y);
        float lengthSq = mx * mx + my * my;
        if (lengthSq > 1e-6f) {
            // Out to where both edges' offsets meet: the fringe keeps its width at corners.
            float stretch = std::fmin(1.0f / lengthSq, kMiterLimitSq);
            mx *= stretch;
            my *= stretch;
        }
        inset[i] = Vector2{p[i].x - mx * half, p[i].y - my * half};
        outset[i] = Vector2{p[i].x + mx * half, p[i].y + my * half};
    }
    Color clear = withAlpha(color, 0.0f);
    batchUseTexture(0);
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        BatchVertex in0 = solidVertex(inset[i].x, inset[i].y, color);
        BatchVertex in1 = solidVertex(inset[j].x, inset[j].y, color);
        BatchVertex out0 = solidVertex(outset[i].x, outset[i].y, clear);
        BatchVertex out1 = solidVertex(outset[j].x, outset[j].y, clear);
        batchTriangle(in0, out0, out1);
        batchTriangle(in0, out1, in1);
    }
}

// Half the width of a smooth fringe, in drawing units; 0 without smooth edges.
float fringeHalf() { return batchSmoothEdges() ? 0.5f * batchUnitsPerPixel() : 0.0f; }

// A polygon that every ray from `hub` crosses once (convex ones, and sectors):
// a fan from the hub, fringed along its outline when half > 0.
void fillStarPolygon(Vector2 hub, const Vector2* p, int n, float half, Color color) {
    const Vector2* body = p;
    if (half > 0.0f) {
        fringeLoop(p, n, 1.0f, half, color, 0);
        body = insetPoints;
    }
    for (int i = 0; i < n; ++i) batchSolidTriangle(hub, body[i], body[(i + 1) % n], color);
}

// The band between two radii over [startDeg, startDeg + sweepDeg] in n equal
// steps; a zero inner radius gives a sector (or a polygon when n is small).
void drawArcBand(Vector2 centre, float inner, float outer, double startDeg, double sweepDeg, int n,
                 Color color) {
    bool fullTurn = sweepDeg >= 360.0;
    float half = fringeHalf();
    if (half > 0.0f) {
        float width = outer - inner;
        if (inner > 0.0f && width < 2.0f * half) {
            // Thinner than a pixel: one pixel wide about the middle, fainter.
            float middle = 0.5f * (inner + outer);
            color = withAlpha(color, width / (2.0f * half));
            inner = std::fmax(middle - half, 0.0f);
            outer = middle + half;
        } else if (inner <= 0.0f && outer < half) {
            // A dot under half a pixel across: as large as the fringe needs, the
            // same weight.
            color = withAlpha(color, (outer * outer) / (half * half));
            outer = half;
        }
    }
    if (n > kMaxSegmentsPerTurn) n = kMaxSegmentsPerTurn;
    // A full turn's last point is its first, which the loops close on their own.
    int points = fullTurn ? n : n + 1;
    Vector2* outerPts = loopPoints;
    Vector2* innerPts = loopPoints + points;
    for (int i = 0; i < points; ++i) {
        double a = startDeg + sweepDeg * static_cast<double>(i) / static_cast<double>(n);
        outerPts[i] = onCircle(centre, outer, a);
        innerPts[i] = onCircle(centre, inner, a);
    }
    if (inner <= 0.0f) {
        if (fullTurn) {
            fillStarPolygon(centre, outerPts, points, half, color);
            return;
        }
        // The sector's outline: the centre, then the arc.
        for (int i = points; i > 0; --i) loopPoints[i] = loopPoints[i - 1];
        loopPoints[0] = centre;
        const Vector2* body = loopPoints;
        if (half > 0.0f) {
            fringeLoop(loopPoints, points + 1, 1.0f, half, color, 0);
            body = insetPoints;
        }
        for (int i = 1; i < points; ++i) batchSolidTriangle(body[0], body[i], body[i + 1], color);
        return;
    }
    // A part of a turn is one outline, out along the outer arc and back along
    // the inner one; a full turn is two loops, the inner one round a hole.
    if (!fullTurn) {
        for (int i = 0, j = points - 1; i < j; ++i, --j) std::swap(innerPts[i], innerPts[j]);
    }
    const Vector2* body = loopPoints;
    if (half > 0.0f) {
        if (fullTurn) {
            fringeLoop(outerPts, points, 1.0f, half, color, 0);
            fringeLoop(innerPts, points, -1.0f, half, color, points);
        } else {
            fringeLoop(loopPoints, 2 * points, 1.0f, half, color, 0);
        }
        body = insetPoints;
    }
    auto innerAt = [&](int i) { return fullTurn ? body[points + i] : body[2 * points - 1 - i]; };
    int quads = fullTurn ? points : points - 1;
    for (int i = 0; i < quads; ++i) {
        int j = (i + 1) % points;
        batchSolidQuad(innerAt(i), body[i], body[j], innerAt(j), color);
    }
}

bool onWholePixels(float v) {
    float pixels = v * batchTargetScale();
    return std::fabs(pixels - std::round(pixels)) < 1e-3f;
}

// A convex polygon as a fan from its first corner, fringed when half > 0.
void fillConvex(const Vector2* p, int n, float half, Color color) {
    const Vector2* body = p;
    if (half > 0.0f) {
        fringeLoop(p, n, 1.0f, half, color, 0);
        body = insetPoints;
    }
    for (int i = 1; i + 1 < n; ++i) batchSolidTriangle(body[0], body[i], body[i + 1], color);
}

// How a quad along a segment smooths its edges.
enum class Ends {
    Smooth,  // all four edges: a rectangle off the pixel grid
    // The long sides only. A line's ends are where it meets what it was drawn
    // against (a barrel at its hull's rim, one trail segment at the next):
    // two fringes meeting there would let a faint seam of the ground through.
    Hard,
};

// A quad of the given width along a segment, reaching `cap` beyond each end.
// Smooth unless it lies along the axes on whole pixels.
void drawSegmentQuad(Vector2 from, Vector2 to, float width, float cap, Ends ends, Color color) {
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    float length = std::sqrt(dx * dx + dy * dy);
    float ux = 1.0f;
    float uy = 0.0f;
    if (length > 0.0f) {
        ux = dx / length;
        uy = dy / length;
    }
    float half = fringeHalf();
    if (half > 0.0f) {
        // Thinner or shorter than a pixel: widened to one, fainter.
        float pixel = 2.0f * half;
        if (width < pixel) {
            color = withAlpha(color, width / pixel);
            width = pixel;
        }
        float along = length + 2.0f * cap;
        if (ends == Ends::Smooth && along < pixel) {
            color = withAlpha(color, along / pixel);
            cap += 0.5f * (pixel - along);
        }
    }
    float nx = -uy * width * 0.5f;
    float ny = ux * width * 0.5f;
    Vector2 a = {from.x - ux * cap, from.y - uy * cap};
    Vector2 b = {to.x + ux * cap, to.y + uy * cap};
    Vector2 corners[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny},
                          {a.x - nx, a.y - ny}};
    bool square = ux == 0.0f || uy == 0.0f;
    for (const Vector2& c : corners) square = square && onWholePixels(c.x) && onWholePixels(c.y);
    if (square || half <= 0.0f || ends == Ends::Smooth) {
        fillConvex(corners, 4, square ? 0.0f : half, color);
        return;
    }
    // The body between the sides' fringes, then a fringe along each side.
    float inner = 0.5f * width - half;
    float outer = 0.5f * width + half;
    Color clear = withAlpha(color, 0.0f);
    auto at = [&](Vector2 p, float side) { return Vector2{p.x - uy * side, p.y + ux * side}; };
    batchSolidQuad(at(a, inner), at(b, inner), at(b, -inner), at(a, -inner), color);
    for (float side : {1.0f, -1.0f}) {
        BatchVertex a0 = solidVertex(at(a, side * inner).x, at(a, side * inner).y, color);
        BatchVertex b0 = solidVertex(at(b, side * inner).x, at(b, side * inner).y, color);
        BatchVertex a1 = solidVertex(at(a, side * outer).x, at(a, side * outer).y, clear);
        BatchVertex b1 = solidVertex(at(b, side * outer).x, at(b, side * outer).y, clear);
        batchTriangle(a0, a1, b1);
        batchTriangle(a0, b1, b0);
    }
}

void fillRect(float x, float y, float w, float h, Color color) {
    drawSegmentQuad(Vector2{x, y + 0.5f * h}, Vector2{x + w, y + 0.5f * h}, h, 0.0f, Ends::Smooth,
                    color);
}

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
    drawSegmentQuad(from, to, 1.0f, 0.5f, Ends::Hard, color);
}

void DrawLineEx(Vector2 startPos, Vector2 endPos, float thick, Color color) {
    if (startPos.x == endPos.x && startPos.y == endPos.y) return;
    drawSegmentQuad(startPos, endPos, thick, 0.0f, Ends::Hard, color);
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
    n = n < kMaxLoop / 4 - 1 ? n : kMaxLoop / 4 - 1;
    float x = rec.x;
    float y = rec.y;
    float w = rec.width;
    float h = rec.height;
    struct Corner {
        float cx, cy;  // corner circle centre as fractions of the inner box
        double startDeg;
    };
    static constexpr Corner kCorners[4] = {
        {0.0f, 0.0f, 180.0}, {1.0f, 0.0f, 270.0}, {1.0f, 1.0f, 0.0}, {0.0f, 1.0f, 90.0}};
    // The outline, corner arc after corner arc; the straight sides join them.
    int count = 0;
    for (const Corner& k : kCorners) {
        Vector2 c = {x + radius + k.cx * (w - 2.0f * radius), y + radius + k.cy * (h - 2.0f * radius)};
        for (int i = 0; i <= n; ++i) {
            loopPoints[count++] = onCircle(c, radius, k.startDeg + 90.0 * i / n);
        }
    }
    fillStarPolygon(Vector2{x + 0.5f * w, y + 0.5f * h}, loopPoints, count, fringeHalf(), color);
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

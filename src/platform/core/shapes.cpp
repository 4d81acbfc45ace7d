// The geometry of the shape calls: every shape becomes untextured triangles
// in the batch, in the coordinates of the current camera.
//
// Angles are degrees, 0 along +x and growing clockwise on the screen (a point
// at angle a is centre + r * (cos a, sin a) with y down). Curves get at least
// the segments the caller asks for, and more when the radius needs them to
// look round; the vertices always land exactly on the requested arc.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/batch.h"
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
// With smooth edges on, every edge that does not sit on whole pixels fades
// out over one pixel centred on the true edge, so a pixel's share of the
// colour follows how far its centre lies from the edge. The shape is drawn
// half a pixel larger all round, and each corner of its triangles carries,
// in the two texture coordinates the shapes' shader does not sample, its
// coverage by up to two edges of the shape: 0 half a pixel outside an edge,
// 0.5 on it, 1 half a pixel inside. The distance to a straight edge is linear
// across a triangle, so the GL interpolates it exactly, and the shader
// multiplies the alpha by both, each clamped to 0..1. A shape so costs the
// triangles it costs with hard edges: a fan for a disc, two a segment for a
// ring, two for a line. Coverage is continuous, which gives a circle's rim as
// many levels as its edge crosses pixels (multisampling gives five). Edges
// inside one shape (a ring's segments, a fan's spokes) carry nothing, so
// translucent shapes show no seams. Shapes thinner than a pixel are widened
// to one and made fainter in proportion, keeping their weight.
//
// Whether an edge lies on whole pixels is decided where it lands, after the
// camera: under a shake by fractions of a pixel every edge moves smoothly.

constexpr int kMaxLoop = 2 * (kMaxSegmentsPerTurn + 2);  // outline points of one shape
constexpr float kMiterLimitSq = 16.0f;  // a corner moves out at most 4x as far as its edges
constexpr float kSectorHubShift = 0.05f;  // of the radius, into the sector

// An edge's coverage as a linear function of the position: x * nx + y * ny + c.
struct EdgeRamp {
    float nx, ny, c;
};
constexpr EdgeRamp kNoEdge = {0.0f, 0.0f, 1.0f};  // no edge near: full coverage

// Outlines are built here and never allocated; the layer draws from one thread.
Vector2 loopPoints[kMaxLoop];
Vector2 outsetPoints[kMaxLoop];
EdgeRamp loopRamps[kMaxLoop];

Color withAlpha(Color c, float k) {
    float a = static_cast<float>(c.a) * (k < 1.0f ? k : 1.0f);
    c.a = static_cast<unsigned char>(a + 0.5f);
    return c;
}

float rampAt(const EdgeRamp& e, Vector2 p) { return e.nx * p.x + e.ny * p.y + e.c; }

// The ramp of an edge through `on` whose outward unit normal is `outward`:
// 0.5 there, falling to 0 at `half` outside.
EdgeRamp edgeRamp(Vector2 on, Vector2 outward, float half) {
    if (outward.x == 0.0f && outward.y == 0.0f) return kNoEdge;
    float k = -0.5f / half;
    EdgeRamp e = {outward.x * k, outward.y * k, 0.0f};
    e.c = 0.5f - (e.nx * on.x + e.ny * on.y);
    return e;
}

BatchVertex rampedVertex(Vector2 p, const EdgeRamp& e1, const EdgeRamp& e2, Color color) {
    return BatchVertex{p.x, p.y, rampAt(e1, p), rampAt(e2, p), color};
}

void rampedTriangle(Vector2 a, Vector2 b, Vector2 c, const EdgeRamp& e1, const EdgeRamp& e2,
                    Color color) {
    batchTriangle(rampedVertex(a, e1, e2, color), rampedVertex(b, e1, e2, color),
                  rampedVertex(c, e1, e2, color));
}

// Corners in order round the quad.
void rampedQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, const EdgeRamp& e1, const EdgeRamp& e2,
                Color color) {
    batchQuad(rampedVertex(a, e1, e2, color), rampedVertex(b, e1, e2, color),
              rampedVertex(c, e1, e2, color), rampedVertex(d, e1, e2, color));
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

// Moves the closed loop p[0..n) half a pixel out on the side `outward` (+1:
// away from the area the loop's winding encloses; -1: towards it, for a
// hole), corners into out[] and each edge's ramp (edge i runs from p[i] to
// p[i + 1]) into ramps[].
void outsetLoop(const Vector2* p, int n, float outward, float half, Vector2* out, EdgeRamp* ramps) {
    float side = (signedArea(p, n) >= 0.0f ? 1.0f : -1.0f) * outward;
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
            // Out to where both edges' offsets meet.
            float stretch = std::fmin(1.0f / lengthSq, kMiterLimitSq);
            mx *= stretch;
            my *= stretch;
        }
        out[i] = Vector2{p[i].x + mx * half, p[i].y + my * half};
        ramps[i] = edgeRamp(p[i], edgeNormal(p[i], p[(i + 1) % n], side), half);
    }
}

// Half the width of a smooth fringe, in drawing units; 0 without smooth edges.
float fringeHalf() { return batchSmoothEdges() ? 0.5f * batchUnitsPerPixel() : 0.0f; }

// A polygon that every ray from `hub` crosses once (convex ones, and
// sectors): a fan from the hub, each triangle smoothed along its outer edge
// when half > 0.
void fillStarPolygon(Vector2 hub, const Vector2* p, int n, float half, Color color) {
    if (half <= 0.0f) {
        for (int i = 0; i < n; ++i) batchSolidTriangle(hub, p[i], p[(i + 1) % n], color);
        return;
    }
    outsetLoop(p, n, 1.0f, half, outsetPoints, loopRamps);
    batchUseTexture(0);
    for (int i = 0; i < n; ++i) {
        rampedTriangle(hub, outsetPoints[i], outsetPoints[(i + 1) % n], loopRamps[i], kNoEdge, color);
    }
}

// A band between two radii, or a disc (inner 0), that smooth edges would
// make thinner than a pixel: one pixel wide about its middle, or half a
// pixel round, and fainter, so it keeps its weight.
struct Band {
    float inner, outer;
    Color color;
};

Band fitBand(float inner, float outer, float half, Color color) {
    float width = outer - inner;
    if (inner > 0.0f && width < 2.0f * half) {
        float middle = 0.5f * (inner + outer);
        return Band{std::fmax(middle - half, 0.0f), middle + half,
                    withAlpha(color, width / (2.0f * half))};
    }
    if (inner <= 0.0f && outer < half) {
        return Band{0.0f, half, withAlpha(color, (outer * outer) / (half * half))};
    }
    return Band{inner, outer, color};
}

// A whole disc or ring with smooth rims: the shapes' shader takes each
// pixel's coverage from its distance to the centre, so it is truly round. A
// disc, or a ring with little hole, is one quad round it; a ring whose hole
// is larger is the band between two octagons, one round its outer rim and one
// inside its hole, so the hole's pixels are not drawn.
constexpr float kHoleWorthSkipping = 0.45f;  // hole radius over outer radius
constexpr float kOctagonCornerStretch = 1.0823922f;  // 1 / cos(22.5 deg)

void fillRound(Vector2 centre, const Band& band, float half) {
    const float pixels = 0.5f / half;  // per drawing unit
    const float reach = band.outer + half;
    // 0.5 on each rim, growing inward by one a pixel. A ramp round a curve
    // covers pi/12 px^2 more than the disc inside it (the outer half of the
    // ramp has more room than the inner half), so each rim sits where the
    // covered area is the disc's: a shade further in, which keeps a small
    // dot's weight and cancels in a ring.
    auto rim = [&](float radius) {
        const float r = radius * pixels;
        return std::sqrt(std::fmax(r * r - 1.0f / 12.0f, 0.0f));
    };
    const float outerCover = rim(band.outer) + 0.5f;
    const float innerCover = band.inner > 0.0f ? 0.5f - rim(band.inner) : 1.0f;
    // (dx, dy): the corner's offset from the centre, drawing units.
    auto corner = [&](float dx, float dy) {
        BatchVertex v = {centre.x + dx, centre.y + dy, outerCover, innerCover, band.color};
        v.s = outerCover;
        v.t = innerCover;
        v.p = dx * pixels;
        v.q = dy * pixels;
        return v;
    };
    batchUseTexture(0);
    const float hole = band.inner - half;  // nothing of the ring lies inside
    if (hole <= kHoleWorthSkipping * band.outer) {
        const BatchVertex a = corner(-reach, -reach);
        const BatchVertex b = corner(reach, -reach);
        const BatchVertex c = corner(reach, reach);
        const BatchVertex d = corner(-reach, reach);
        batchQuad(a, b, c, d);
        return;
    }
    constexpr float kStep = 0.78539816f;  // an eighth of a turn
    const float out = reach * kOctagonCornerStretch;
    for (int i = 0; i < 8; ++i) {
        const float a0 = kStep * (static_cast<float>(i) + 0.5f);
        const float a1 = a0 + kStep;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const BatchVertex o0 = corner(out * c0, out * s0);
        const BatchVertex o1 = corner(out * c1, out * s1);
        const BatchVertex i0 = corner(hole * c0, hole * s0);
        const BatchVertex i1 = corner(hole * c1, hole * s1);
        batchTriangle(i0, o0, o1);
        batchTriangle(i0, o1, i1);
    }
}

// The band between two radii over [startDeg, startDeg + sweepDeg] in n equal
// steps; a zero inner radius gives a sector (or a polygon when n is small).
void drawArcBand(Vector2 centre, float inner, float outer, double startDeg, double sweepDeg, int n,
                 Color color) {
    bool fullTurn = sweepDeg >= 360.0;
    float half = fringeHalf();
    if (half > 0.0f) {
        const Band band = fitBand(inner, outer, half, color);
        inner = band.inner;
        outer = band.outer;
        color = band.color;
        // A part of a ring smooths its two ends in segments of their own.
        if (!fullTurn && inner > 0.0f && n < 2) n = 2;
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
        // The sector's outline, the centre and then the arc, fanned from a
        // point just inside it so that no triangle has two of its edges.
        for (int i = points; i > 0; --i) loopPoints[i] = loopPoints[i - 1];
        loopPoints[0] = centre;
        Vector2 hub = onCircle(centre, kSectorHubShift * outer, startDeg + 0.5 * sweepDeg);
        fillStarPolygon(hub, loopPoints, points + 1, half, color);
        return;
    }
    if (half <= 0.0f) {
        int quads = fullTurn ? points : points - 1;
        for (int i = 0; i < quads; ++i) {
            int j = (i + 1) % points;
            batchSolidQuad(innerPts[i], outerPts[i], outerPts[j], innerPts[j], color);
        }
        return;
    }
    batchUseTexture(0);
    if (fullTurn) {
        // Two loops, the inner one round a hole.
        outsetLoop(outerPts, points, 1.0f, half, outsetPoints, loopRamps);
        outsetLoop(innerPts, points, -1.0f, half, outsetPoints + points, loopRamps + points);
        const Vector2* out = outsetPoints;
        const Vector2* in = outsetPoints + points;
        for (int i = 0; i < points; ++i) {
            int j = (i + 1) % points;
            rampedQuad(in[i], out[i], out[j], in[j], loopRamps[i], loopRamps[points + i], color);
        }
        return;
    }
    // A part of a turn is one outline, out along the outer arc and back along
    // the inner one: edge n closes the far end, the last edge the near one.
    for (int i = 0, j = points - 1; i < j; ++i, --j) std::swap(innerPts[i], innerPts[j]);
    int count = 2 * points;
    outsetLoop(loopPoints, count, 1.0f, half, outsetPoints, loopRamps);
    for (int k = 0; k < n; ++k) {
        Vector2 o0 = outsetPoints[k];
        Vector2 o1 = outsetPoints[k + 1];
        Vector2 i0 = outsetPoints[count - 1 - k];
        Vector2 i1 = outsetPoints[count - 2 - k];
        const EdgeRamp& outerEdge = loopRamps[k];
        const EdgeRamp& innerEdge = loopRamps[count - 2 - k];
        if (k > 0 && k < n - 1) {
            rampedQuad(i0, o0, o1, i1, outerEdge, innerEdge, color);
            continue;
        }
        // An end: its outer and inner halves each meet the end and one arc.
        const EdgeRamp& end = k == 0 ? loopRamps[count - 1] : loopRamps[n];
        Vector2 m0 = {0.5f * (o0.x + i0.x), 0.5f * (o0.y + i0.y)};
        Vector2 m1 = {0.5f * (o1.x + i1.x), 0.5f * (o1.y + i1.y)};
        rampedQuad(m0, o0, o1, m1, outerEdge, end, color);
        rampedQuad(i0, m0, m1, i1, innerEdge, end, color);
    }
}

// Whether p lands on a pixel corner of the target, camera included.
bool onPixelCorner(Vector2 p) {
    Vector2 pixel = batchTargetPixel(p);
    return std::fabs(pixel.x - std::round(pixel.x)) < 1e-3f &&
           std::fabs(pixel.y - std::round(pixel.y)) < 1e-3f;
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
// Smooth unless it lands along the pixel grid's axes on whole pixels.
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
    Vector2 a = {from.x - ux * cap, from.y - uy * cap};
    Vector2 b = {to.x + ux * cap, to.y + uy * cap};
    // The point `side` drawing units to the left of p, across the segment.
    auto at = [&](Vector2 p, float side) { return Vector2{p.x - uy * side, p.y + ux * side}; };
    float w = 0.5f * width;
    bool square = (ux == 0.0f || uy == 0.0f) && batchKeepsAxes();
    for (Vector2 p : {at(a, w), at(b, -w)}) square = square && onPixelCorner(p);
    if (square || half <= 0.0f) {
        batchSolidQuad(at(a, w), at(b, w), at(b, -w), at(a, -w), color);
        return;
    }
    Vector2 left = {-uy, ux};
    Vector2 right = {uy, -ux};
    EdgeRamp leftSide = edgeRamp(at(a, w), left, half);
    EdgeRamp rightSide = edgeRamp(at(a, -w), right, half);
    float o = w + half;
    batchUseTexture(0);
    if (ends == Ends::Hard) {
        rampedQuad(at(a, o), at(b, o), at(b, -o), at(a, -o), leftSide, rightSide, color);
        return;
    }
    // One quad: the sides ramp in one pair, the ends in the other.
    EdgeRamp nearEnd = edgeRamp(a, Vector2{-ux, -uy}, half);
    EdgeRamp farEnd = edgeRamp(b, Vector2{ux, uy}, half);
    Vector2 a0 = {a.x - ux * half, a.y - uy * half};
    Vector2 b0 = {b.x + ux * half, b.y + uy * half};
    auto corner = [&](Vector2 p) {
        BatchVertex v = {p.x, p.y, rampAt(leftSide, p), rampAt(nearEnd, p), color};
        v.s = rampAt(rightSide, p);
        v.t = rampAt(farEnd, p);
        return v;
    };
    const BatchVertex c0 = corner(at(a0, o));
    const BatchVertex c1 = corner(at(b0, o));
    const BatchVertex c2 = corner(at(b0, -o));
    const BatchVertex c3 = corner(at(a0, -o));
    batchQuad(c0, c1, c2, c3);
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
    BatchVertex tl = batchSolidVertex(l, t, topLeft);
    BatchVertex bl = batchSolidVertex(l, b, bottomLeft);
    BatchVertex br = batchSolidVertex(r, b, bottomRight);
    BatchVertex tr = batchSolidVertex(r, t, topRight);
    BatchVertex c = batchSolidVertex(l + rec.width * 0.5f, t + rec.height * 0.5f, mid);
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

namespace {

// A whole disc (inner 0) or ring: round from the shader with smooth edges, a
// polygon of at least `segments` sides without.
void drawDiscOrRing(Vector2 center, float inner, float outer, int segments, Color color) {
    const float half = fringeHalf();
    if (half > 0.0f) {
        fillRound(center, fitBand(inner, outer, half, color), half);
        return;
    }
    const int n = std::max(segments, segmentsForArc(outer, 360.0));
    drawArcBand(center, inner, outer, 0.0, 360.0, n, color);
}

}  // namespace

void DrawCircleV(Vector2 center, float radius, Color color) {
    if (radius <= 0.0f) return;
    drawDiscOrRing(center, 0.0f, radius, 0, color);
}

void DrawCircleLinesV(Vector2 center, float radius, Color color) {
    if (radius <= 0.0f) return;
    drawDiscOrRing(center, std::fmax(radius - 0.5f, 0.0f), radius + 0.5f, 0, color);
}

void DrawRing(Vector2 center, float innerRadius, float outerRadius, float startAngle, float endAngle,
              int segments, Color color) {
    if (startAngle > endAngle) std::swap(startAngle, endAngle);
    if (innerRadius > outerRadius) std::swap(innerRadius, outerRadius);
    double sweep = std::fmin(static_cast<double>(endAngle) - startAngle, 360.0);
    if (!(sweep > 0.0) || !(outerRadius > 0.0f)) return;
    if (sweep >= 360.0) {
        drawDiscOrRing(center, innerRadius, outerRadius, segments, color);
        return;
    }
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

void DrawScreenVeil(Color color) {
    if (color.a == 0) return;
    if (color.a < 255 && batchVeil(color)) return;
    // Grown by a unit each way, so that no smooth edge of it shows on the
    // target.
    const Rectangle r = batchTargetArea();
    fillRect(r.x - 1.0f, r.y - 1.0f, r.width + 2.0f, r.height + 2.0f, color);
}

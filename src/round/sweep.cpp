// Swept collision tests and the small vector helpers.
//
// The Round covers more than 9 px per step with a 7 px radius, so every
// moving circle is tested along its whole segment: the tests return the
// earliest fraction of the segment at which the circle first touches. Ties
// are part of the game's behaviour: a candidate replaces the best only when
// strictly earlier, so the first in scan order wins.
#include "round/sweep.h"

#include <cmath>

namespace {

constexpr float kNoMotion = 1e-5f;        // px; an axis moving less is tested as a range
constexpr float kBorderSlab = 2000.0f;    // px; thickness of each border slab
constexpr float kNoWallContact = 2.0f;    // sweepWalls' empty time, above any real hit
constexpr float kShortestMoveSq = 1e-6f;  // px^2; a shorter circle move never hits
constexpr float kShortestVector = 1e-4f;  // px; normalizeOr falls back below this

// One axis of the slab test. The entry time only moves later and the exit
// time only earlier. The caller starts with entry 0 and exit 1 and tests x
// first, so a y entry must beat the x entry strictly: the x normal wins a
// corner struck exactly diagonally. Returns false on a miss.
bool clipAxis(float start, float delta, float lo, float hi, Vector2 axis, float& tmin,
              float& tmax, Vector2& normal) {
    if (std::fabs(delta) < kNoMotion) {
        return lo <= start && start <= hi;
    }
    const float t1 = (lo - start) / delta;
    const float t2 = (hi - start) / delta;
    const bool towardsHigh = t1 <= t2;  // entering the low face
    const float side = towardsHigh ? -1.0f : 1.0f;
    const float tnear = towardsHigh ? t1 : t2;
    const float tfar = towardsHigh ? t2 : t1;
    if (tnear > tmin) {
        tmin = tnear;
        normal = {side * axis.x, side * axis.y};
    }
    if (tfar < tmax) {
        tmax = tfar;
    }
    return !(tmin > tmax);
}

void keepEarlier(SweptHit& best, const SweptHit& candidate) {
    if (candidate.hit && candidate.t < best.t) {
        best = candidate;
    }
}

}  // namespace

SweptHit sweepCircleRect(Vector2 start, Vector2 end, Rectangle rect, float radius) {
    const SweptHit miss = {false, 0.0f, {0.0f, 0.0f}};
    float tmin = 0.0f;
    float tmax = 1.0f;
    Vector2 normal = {0.0f, 0.0f};
    if (!clipAxis(start.x, end.x - start.x, rect.x - radius, rect.x + rect.width + radius,
                  {1.0f, 0.0f}, tmin, tmax, normal) ||
        !clipAxis(start.y, end.y - start.y, rect.y - radius, rect.y + rect.height + radius,
                  {0.0f, 1.0f}, tmin, tmax, normal)) {
        return miss;
    }
    if (tmin < 0.0f || tmin > 1.0f) {
        return miss;
    }
    return {true, tmin, normal};
}

void sweepBorder(const World& world, Vector2 start, Vector2 end, float radius, SweptHit& best) {
    const Rectangle& a = world.arena;
    // Four solid slabs around the arena, in test order; the side slabs run
    // past the top and bottom so they alone cover the outer corners.
    const Rectangle slabs[4] = {
        {a.x - kBorderSlab, a.y - kBorderSlab, kBorderSlab, a.height + 2.0f * kBorderSlab},
        {a.x + a.width, a.y - kBorderSlab, kBorderSlab, a.height + 2.0f * kBorderSlab},
        {a.x, a.y - kBorderSlab, a.width, kBorderSlab},
        {a.x, a.y + a.height, a.width, kBorderSlab},
    };
    for (const Rectangle& slab : slabs) {
        keepEarlier(best, sweepCircleRect(start, end, slab, radius));
    }
}

SweptHit sweepWalls(const World& world, Vector2 start, Vector2 end, float radius) {
    SweptHit best = {false, kNoWallContact, {0.0f, 0.0f}};
    sweepBorder(world, start, end, radius, best);
    for (int i = 0; i < world.wallCount; ++i) {
        keepEarlier(best, sweepCircleRect(start, end, world.walls[i], radius));
    }
    return best;
}

bool sweepCircleCircle(Vector2 start, Vector2 end, Vector2 center, float radius, float& t) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float fx = start.x - center.x;
    const float fy = start.y - center.y;
    const float c = fx * fx + fy * fy - radius * radius;
    // Already touching wins even over a zero-length move.
    if (c <= 0.0f) {
        t = 0.0f;
        return true;
    }
    const float a = dx * dx + dy * dy;
    if (a < kShortestMoveSq) {
        return false;
    }
    const float b = 2.0f * (fx * dx + fy * dy);
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        return false;
    }
    const float root = (-b - std::sqrt(discriminant)) / (2.0f * a);
    if (root < 0.0f || root > 1.0f) {
        return false;
    }
    t = root;
    return true;
}

Vector2 normalizeOr(Vector2 v, Vector2 fallback) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < kShortestVector) {
        return fallback;
    }
    const float inv = 1.0f / length;
    return {v.x * inv, v.y * inv};
}

Vector2 normalize(Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 0.0f) {
        const float inv = 1.0f / length;
        return {v.x * inv, v.y * inv};
    }
    return {0.0f, 0.0f};
}

Vector2 ensureAlong(Vector2 v, Vector2 axis, float minDot) {
    const float c = v.x * axis.x + v.y * axis.y;
    if (c >= minDot) {
        return v;
    }
    const float lift = minDot - c;
    return normalizeOr({v.x + lift * axis.x, v.y + lift * axis.y}, axis);
}

// Swept collision tests for moving circles, and the small vector helpers.
#pragma once

#include "game/world.h"

struct SweptHit {
    bool hit;
    float t;         // fraction of the segment, 0 at start
    Vector2 normal;  // unit normal of the entered face; (0, 0) when overlapping at start
};

SweptHit sweepCircleRect(Vector2 start, Vector2 end, Rectangle rect, float radius);
void sweepBorder(const World& world, Vector2 start, Vector2 end, float radius, SweptHit& best);
SweptHit sweepWalls(const World& world, Vector2 start, Vector2 end, float radius);
bool sweepCircleCircle(Vector2 start, Vector2 end, Vector2 center, float radius, float& t);

Vector2 normalizeOr(Vector2 v, Vector2 fallback);
Vector2 normalize(Vector2 v);
Vector2 ensureAlong(Vector2 v, Vector2 axis, float minDot);

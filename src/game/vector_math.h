// The small vector and scalar arithmetic the step, the drawing and the input
// mapping all use. Written once, so every caller rounds the same way: the
// step's results must be the same bits wherever it runs.
#pragma once

#include <cmath>

#include "platform/platform.h"

inline Vector2 vAdd(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 vSub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 vScale(Vector2 v, float k) { return {v.x * k, v.y * k}; }
inline float vDot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline float vLength(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// From a (t = 0) to b (t = 1); the drawing passes the interpolation factor
// between the last two fixed steps.
inline Vector2 vLerp(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A rectangle grown by r on every side, with square corners: a circle of
// radius r overlaps the rectangle where its centre lies in this one.
inline Rectangle grownRect(Rectangle rect, float r) {
    return {rect.x - r, rect.y - r, rect.width + 2.0f * r, rect.height + 2.0f * r};
}

inline float minf(float a, float b) { return a < b ? a : b; }
inline float maxf(float a, float b) { return a > b ? a : b; }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

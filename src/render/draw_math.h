// The small vector arithmetic the drawing files share, and a weapon's colour.
// Internal to the renderer.
#pragma once

#include "game/world.h"

inline Vector2 vAdd(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 vSub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 vScale(Vector2 v, float k) { return {v.x * k, v.y * k}; }
inline float vDot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
// Position between the last two fixed steps; alpha 0 is the previous step.
inline Vector2 vLerp(Vector2 prev, Vector2 cur, float alpha) {
    return {prev.x + (cur.x - prev.x) * alpha, prev.y + (cur.y - prev.y) * alpha};
}
inline float clampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline Color weaponColor(int weapon) { return kWeapons[weapon].color; }

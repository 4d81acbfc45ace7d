// The pieces drawFrame and drawScene put together, and the small vector
// arithmetic the drawing files share. Internal to the renderer.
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

// The shaking camera of the world layers; the identity at zero trauma.
Camera2D shakeCamera(const World& world);

// Whether the player's body shows this frame: while hurt it blinks every
// 1/16 s and is hidden during the last 1/16 s.
bool bodyVisible(float hurtTimer);

void drawShots(const World& world, float alpha);
void drawPlayerBody(const World& world, float alpha);
void drawSparks(const World& world);
// Under focus time: where the Round would go flying straight, mirrored off
// the walls, for two legs at most.
void drawPreview(const World& world);

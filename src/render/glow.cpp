// A disc with two faint halos, for shots and the Round's core.
#include "render/render.h"

namespace {
struct GlowLayer {
    float radiusScale;
    float alpha;  // 1: the colour as given
};
constexpr GlowLayer kGlowLayers[] = {{2.25f, 0.06f}, {1.65f, 0.12f}};
}  // namespace

void drawGlow(Vector2 center, float radius, Color color) {
    for (const GlowLayer& layer : kGlowLayers) {
        DrawCircleV(center, layer.radiusScale * radius, Fade(color, layer.alpha));
    }
    DrawCircleV(center, radius, color);
}

// The sparks, drawn where the last step left them (they are not
// interpolated): each shrinks and fades with the life it has left.
#include "game/vector_math.h"
#include "render/render.h"

void drawSparks(const World& world) {
    for (const Particle& spark : world.particles) {
        if (!spark.active) continue;
        const float k = clampf(spark.life / spark.maxLife, 0.0f, 1.0f);
        DrawCircleV(spark.pos, k * spark.size, Fade(spark.color, k));
    }
}

// Wall slabs: a drop shadow, the slab, its outline and hazard stripes that
// slant across the short side, one every 28 px along the long side. Square
// walls count as upright, so their stripes run down them.
#include "render/render.h"

namespace {
constexpr Vector2 kShadowOffset = {7.0f, 8.0f};  // px
constexpr Color kShadowColor = {0, 0, 0, 100};
constexpr Color kSlabColor = {21, 26, 42, 255};
constexpr float kOutlineThick = 2.0f;  // px
constexpr Color kOutlineColor = {113, 131, 166, 210};

constexpr float kStripeThick = 3.0f;   // px
constexpr Color kStripeColor = {255, 193, 74, 75};
constexpr float kStripeFirst = 12.0f;  // px from the wall's start
constexpr float kStripeStride = 28.0f; // px
constexpr float kStripeSlant = 14.0f;  // px along the long side across its length
constexpr float kStripeInset = 3.0f;   // px from the long edges
constexpr float kStripeEndMargin = 5.0f;  // no stripe starts this close to the far end

// The shadow shows only beside the slab, to its right and below it: two
// bands that meet without overlapping, where the whole rectangle under the
// slab filled as many pixels again. A slab thinner than the offset hides
// none of it.
void drawShadow(Rectangle r) {
    const Vector2 o = kShadowOffset;
    if (r.width <= o.x || r.height <= o.y) {
        DrawRectangleRec({r.x + o.x, r.y + o.y, r.width, r.height}, kShadowColor);
        return;
    }
    DrawRectangleRec({r.x + r.width, r.y + o.y, o.x, r.height}, kShadowColor);
    DrawRectangleRec({r.x + o.x, r.y + r.height, r.width - o.x, o.y}, kShadowColor);
}

void drawStripes(Rectangle r) {
    if (r.width > r.height) {
        const float last = r.x + r.width - kStripeEndMargin;
        for (float p = r.x + kStripeFirst; p < last; p += kStripeStride) {
            DrawLineEx({p, r.y + kStripeInset}, {p + kStripeSlant, r.y + r.height - kStripeInset},
                       kStripeThick, kStripeColor);
        }
    } else {
        const float last = r.y + r.height - kStripeEndMargin;
        for (float p = r.y + kStripeFirst; p < last; p += kStripeStride) {
            DrawLineEx({r.x + kStripeInset, p}, {r.x + r.width - kStripeInset, p + kStripeSlant},
                       kStripeThick, kStripeColor);
        }
    }
}
}  // namespace

void drawWalls(const World& world) {
    for (int i = 0; i < world.wallCount && i < kMaxWalls; ++i) {
        const Rectangle r = world.walls[i];
        drawShadow(r);
        DrawRectangleRec(r, kSlabColor);
        DrawRectangleLinesEx(r, kOutlineThick, kOutlineColor);
        drawStripes(r);
    }
}

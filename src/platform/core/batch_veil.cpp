// A translucent colour over the whole target (a flash, a panel's dimming)
// folded into what the pass drew under it, instead of a pass over every
// pixel: each run's colours mixed toward the veil's by its amount, as
// blending the veil on top would leave them (the shaders' kVeilFunction).
#include "platform/core/batch_gl.h"

#include <cmath>

namespace {

// One veil laid over another: what both together leave.
Veil veilOver(const Veil& under, const Veil& over) {
    const float keep = (1.0f - under.amount) * (1.0f - over.amount);
    const float amount = 1.0f - keep;
    if (amount <= 0.0f) return kNoVeil;
    const float u = under.amount * (1.0f - over.amount) / amount;
    const float o = over.amount / amount;
    return Veil{u * under.r + o * over.r, u * under.g + o * over.g, u * under.b + o * over.b,
                amount};
}

}  // namespace

VeilTerms veilTerms(const DrawRun& run) {
    const Veil& v = run.veil;
    const float alpha = run.opaque ? v.amount : 0.0f;
    const float keep = 1.0f - v.amount;
    return VeilTerms{{keep, keep, keep, 1.0f - alpha},
                     {v.r * v.amount, v.g * v.amount, v.b * v.amount, alpha}};
}

// A shape's colours become the veiled colours; a texture's tint takes the
// keep and the numbers the shapes use for coverage carry the add.
void veilVertices(const DrawRun& run) {
    const VeilBy by = kVeilBy[shaderKindOf(run)];
    if (run.veil.amount <= 0.0f || by == VeilBy::Uniforms) return;
    const VeilTerms terms = veilTerms(run);
    const bool addToColour = by == VeilBy::Colours;
    // Never below 0, so adding a half and cutting rounds to the nearest, with
    // no library call for each channel of each vertex of a veiled frame.
    auto veiled = [&](unsigned char channel, int i) {
        float v = static_cast<float>(channel) * terms.keep[i];
        if (addToColour) v += 255.0f * terms.add[i];
        return static_cast<unsigned char>(std::fmin(v, 255.0f) + 0.5f);
    };
    for (int i = run.first; i < run.first + run.count; ++i) {
        BatchVertex& v = batch.vertices[i];
        v.color = Color{veiled(v.color.r, 0), veiled(v.color.g, 1), veiled(v.color.b, 2),
                        veiled(v.color.a, 3)};
        if (addToColour) continue;
        v.s = terms.add[0];
        v.t = terms.add[1];
        v.p = terms.add[2];
        v.q = terms.add[3];
    }
}

bool batchVeil(Color color) {
    // A veil needs a slot free for the open run; failing that it is drawn.
    if (!batch.ready || !batch.passCoversTarget || batch.runCount >= kMaxRuns - 1) {
        return false;
    }
    closeRun();
    const Veil veil = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    for (int i = 0; i < batch.runCount; ++i) batch.runs[i].veil = veilOver(batch.runs[i].veil, veil);
    if (batch.clearPending) {
        Color& c = batch.clearColor;
        auto mixed = [&](unsigned char under, float over) {
            const float v = (under / 255.0f) * (1.0f - veil.amount) + over * veil.amount;
            return static_cast<unsigned char>(std::lround(v * 255.0f));
        };
        c = Color{mixed(c.r, veil.r), mixed(c.g, veil.g), mixed(c.b, veil.b), mixed(c.a, 1.0f)};
    }
    return true;
}

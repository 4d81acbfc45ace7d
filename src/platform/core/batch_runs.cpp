// The vertex array and its runs: triangles appended as they come, a run
// closed wherever the texture, the way it is read, blending or the camera
// changes, and the whole pass uploaded once and drawn a call a run when
// something needs it drawn (batchFlush). The camera and the target's scale
// that shapes and text ask for live here too.
#include "platform/core/batch_gl.h"

#include <algorithm>
#include <cmath>

namespace {

void uploadTransform(GLint location, const Affine& m) {
    // Pixels of the target to clip space, y down; column-major.
    float sx = 2.0f / static_cast<float>(batch.targetWidth);
    float sy = -2.0f / static_cast<float>(batch.targetHeight);
    const float matrix[16] = {
        sx * m.a, sy * m.c, 0.0f, 0.0f,
        sx * m.b, sy * m.d, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        sx * m.tx - 1.0f, sy * m.ty + 1.0f, 0.0f, 1.0f,
    };
    glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

// A triangle of no area, which the GL drops at once: it moves the next quad
// to a whole pair of triangles from the run's start (batchQuad).
void padWithEmptyTriangle() {
    if (batch.count == batch.runStart || batch.count + 3 > kVertexCapacity) return;
    const BatchVertex last = batch.vertices[batch.count - 1];
    for (int i = 0; i < 3; ++i) batch.vertices[batch.count + i] = last;
    batch.count += 3;
}

}  // namespace

// Who calls: batchFlush, which keeps a slot free for it, and closeRunBefore.
void closeRun() {
    if (batch.count == batch.runStart) return;
    // Whole pairs only, so that the last draw of the run keeps its rectangles
    // (drawRun).
    if ((batch.count - batch.runStart) % kVerticesPerPair != 0) padWithEmptyTriangle();
    batch.runs[batch.runCount++] = DrawRun{batch.runStart, batch.count - batch.runStart,
                                           batch.texture, batch.sampling, batch.opaque,
                                           batch.camera, batch.pendingArea, kNoVeil};
    batch.runStart = batch.count;
    batch.pendingArea = 0.0;
}

bool coversTarget(Vector2 a, Vector2 b) {
    if (!batchKeepsAxes()) return false;
    Vector2 p = batchTargetPixel(a);
    Vector2 q = batchTargetPixel(b);
    return std::fmin(p.x, q.x) <= 0.0f && std::fmin(p.y, q.y) <= 0.0f &&
           std::fmax(p.x, q.x) >= static_cast<float>(batch.viewportWidth) &&
           std::fmax(p.y, q.y) >= static_cast<float>(batch.viewportHeight);
}

float pixelsPerUnit(const Affine& m) {
    return batchTargetScale() * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

ShaderKind shaderKindOf(const DrawRun& run) {
    if (run.texture == batch.whiteTexture) return kSolidShader;
    switch (run.sampling) {
        case Sampling::Averaged:
            return kAveragedShader;
        case Sampling::AveragedMagnified:
            return kMagnifiedShader;
        case Sampling::Sampled:
            break;
    }
    return kTexturedShader;
}

namespace {

// Ends the open run before the way of drawing changes; with the runs all but
// full, draws the pass now instead, which keeps a slot for batchFlush's own.
void closeRunBefore() {
    if (batch.runCount >= kMaxRuns - 1) {
        batchFlush();
        return;
    }
    closeRun();
}

void drawRun(const DrawRun& run) {
    const ShaderKind kind = shaderKindOf(run);
    const bool solid = kind == kSolidShader;
    const bool veiled = run.veil.amount > 0.0f && kVeilBy[kind] != VeilBy::Colours;
    const bool opaque = run.opaque && !solid;
    const ShaderProgram& shader = batch.shaders[kind][veiled ? 1 : 0][opaque ? 1 : 0];
    glUseProgram(shader.id);
    uploadTransform(shader.transform, run.camera);
    if (veiled && kVeilBy[kind] == VeilBy::Uniforms) {
        const VeilTerms terms = veilTerms(run);
        glUniform4fv(shader.veilKeep, 1, terms.keep);
        glUniform4fv(shader.veilAdd, 1, terms.add);
    }
    if (!solid) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, run.texture);
    }
    if (run.opaque) glDisable(GL_BLEND);
    for (int first = run.first, end = run.first + run.count; first < end;
         first += kVerticesPerDraw) {
        glDrawArrays(GL_TRIANGLES, first, std::min(kVerticesPerDraw, end - first));
    }
    if (run.opaque) glEnable(GL_BLEND);
    countDrawnRun(run);
}

}  // namespace

void batchFlush() {
    if (!batch.ready) return;
    closeRun();
    if (batch.clearPending) {
        batch.clearPending = false;
        const Color& c = batch.clearColor;
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    batch.passCoversTarget = false;
    if (batch.runCount == 0) return;
    for (int i = 0; i < batch.runCount; ++i) veilVertices(batch.runs[i]);
    glBindVertexArray(batch.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertexBuffer);
    // A fresh store of just the vertices in use: the driver need not wait for
    // the previous frame's draws, and copies no more than this pass holds.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.count) * static_cast<GLsizeiptr>(sizeof(BatchVertex)),
                 batch.vertices, GL_STREAM_DRAW);
    for (int i = 0; i < batch.runCount; ++i) drawRun(batch.runs[i]);
    batch.count = 0;
    batch.runCount = 0;
    batch.runStart = 0;
}

GLuint glTextureOf(unsigned int textureId) {
    const TextureSlot* slot = textureSlot(textureId);
    return slot != nullptr && slot->texture != 0 ? slot->texture : batch.whiteTexture;
}

void chooseTexture(GLuint textureId, Sampling sampling, bool opaque) {
    if (textureId == batch.texture && sampling == batch.sampling && opaque == batch.opaque) return;
    closeRunBefore();
    batch.texture = textureId;
    batch.sampling = sampling;
    batch.opaque = opaque;
}

// Averaged, in the cheaper form where no pixel spans more than a texel (the
// camera keeps the axes, so a pixel's square stays one along them).
Sampling averagedAt(float pixelsPerTexel) {
    return pixelsPerTexel >= 1.0f && batchKeepsAxes() ? Sampling::AveragedMagnified
                                                      : Sampling::Averaged;
}

void batchUseTexture(unsigned int textureId) {
    chooseTexture(glTextureOf(textureId), Sampling::Sampled, false);
}

void batchUseAveragedTexture(unsigned int textureId, float pixelsPerTexel) {
    chooseTexture(glTextureOf(textureId), averagedAt(pixelsPerTexel), false);
}

void batchTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    if (!batch.ready) return;
    // Wholly transparent (a flash or spark faded out): nothing to fill.
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return;
    if (batch.count + 3 > kVertexCapacity) batchFlush();
    BatchVertex* v = batch.vertices + batch.count;
    v[0] = a;
    v[1] = b;
    v[2] = c;
    batch.count += 3;
    batch.taken += 3;
    if (pixelsCounted) batch.pendingArea += areaOnTarget(a, b, c);
}

void batchQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
               const BatchVertex& d) {
    if (!batch.ready) return;
    if (batch.count + 3 + kVerticesPerPair > kVertexCapacity) batchFlush();  // a pad, the pair
    if ((batch.count - batch.runStart) % kVerticesPerPair != 0) padWithEmptyTriangle();
    batchTriangle(a, b, c);
    batchTriangle(a, c, d);
}

void batchSolidTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    batchUseTexture(0);
    batchTriangle(batchSolidVertex(a.x, a.y, color), batchSolidVertex(b.x, b.y, color),
                  batchSolidVertex(c.x, c.y, color));
}

void batchSolidQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    batchUseTexture(0);
    batchQuad(batchSolidVertex(a.x, a.y, color), batchSolidVertex(b.x, b.y, color),
              batchSolidVertex(c.x, c.y, color), batchSolidVertex(d.x, d.y, color));
}

void batchSetCamera(Vector2 offset, Vector2 target, float rotationDeg, float zoom) {
    constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
    float cs = std::cos(rotationDeg * kRadiansPerDegree) * zoom;
    float sn = std::sin(rotationDeg * kRadiansPerDegree) * zoom;
    // y grows downward, so this rotation turns clockwise on screen.
    Affine m = {cs, -sn, sn, cs, 0.0f, 0.0f};
    m.tx = offset.x - (m.a * target.x + m.b * target.y);
    m.ty = offset.y - (m.c * target.x + m.d * target.y);
    if (sameAffine(m, batch.camera)) return;
    closeRunBefore();
    batch.camera = m;
}

void batchResetCamera() {
    if (sameAffine(kIdentity, batch.camera)) return;
    closeRunBefore();
    batch.camera = kIdentity;
}

// Made by the next flush, which everything that draws, reads or changes the
// target goes through first.
void batchClear(Color color) {
    if (!batch.ready) return;
    batchFlush();
    batch.clearPending = true;
    batch.clearColor = color;
    batch.passCoversTarget = true;
}

float batchTargetScale() {
    if (batch.targetWidth <= 0) return 1.0f;
    return static_cast<float>(batch.viewportWidth) / static_cast<float>(batch.targetWidth);
}

float batchUnitsPerPixel() {
    const float scale = pixelsPerUnit(batch.camera);
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

Vector2 batchTargetPixel(Vector2 p) {
    const Affine& m = batch.camera;
    float scale = batchTargetScale();
    return Vector2{(m.a * p.x + m.b * p.y + m.tx) * scale, (m.c * p.x + m.d * p.y + m.ty) * scale};
}

bool batchKeepsAxes() { return batch.camera.b == 0.0f && batch.camera.c == 0.0f; }

Rectangle batchTargetArea() {
    // The target's corners taken back through the camera; a turned camera
    // gets the box round them, which covers the target all the same.
    const Affine& m = batch.camera;
    const float det = m.a * m.d - m.b * m.c;
    const float w = static_cast<float>(batch.targetWidth), h = static_cast<float>(batch.targetHeight);
    if (det == 0.0f) return Rectangle{0.0f, 0.0f, w, h};
    const Vector2 corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}};
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float px = corners[i].x - m.tx, py = corners[i].y - m.ty;
        const float ux = (m.d * px - m.b * py) / det, uy = (m.a * py - m.c * px) / det;
        x0 = i == 0 ? ux : std::fmin(x0, ux);
        y0 = i == 0 ? uy : std::fmin(y0, uy);
        x1 = i == 0 ? ux : std::fmax(x1, ux);
        y1 = i == 0 ? uy : std::fmax(y1, uy);
    }
    return Rectangle{x0, y0, x1 - x0, y1 - y0};
}

void ClearBackground(Color color) { batchClear(color); }

void BeginMode2D(Camera2D camera) {
    batchSetCamera(camera.offset, camera.target, camera.rotation, camera.zoom);
}

void EndMode2D() { batchResetCamera(); }

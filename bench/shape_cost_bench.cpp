// What single shapes and glyphs hand a software GL: the vertices each takes
// and the pixels its triangles cover (a pixel once for every triangle over
// it), drawn alone into a render texture at the picture's own size. Whole
// discs and rectangles are one quad, whole rings one quad or, round a wide
// hole, the band between two octagons; a part of a ring takes two more
// triangles at each end. A glyph's quad spans only its inked rows (7 of a
// capital's 10), half a pixel wider all round where glyphs are averaged
// (away from the picture's own size), and a space draws nothing.
//
// Counters: <case>_vertices and <case>_px.
#include <benchmark/benchmark.h>

#include <string>

#include "headless.h"
#include "platform/platform.h"
#include "platform/platform_testing.h"

namespace {

constexpr int kCanvas = 128;  // px
constexpr Color kWhite = {255, 255, 255, 255};
constexpr Color kBlack = {0, 0, 0, 255};

struct CostCase {
    const char* name;
    void (*draw)();
};

void drawHalfSizeText(const char* text) {
    BeginMode2D(Camera2D{{0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 0.5f});
    DrawTextEx(GetFontDefault(), text, Vector2{4, 4}, 10, 0, kWhite);
    EndMode2D();
}

const CostCase kCases[] = {
    {"octagon", [] { DrawPoly(Vector2{60.5f, 60.5f}, 8, 30.0f, 10.0f, kWhite); }},
    {"ring_wide_hole",
     [] { DrawRing(Vector2{64.3f, 64.3f}, 20.0f, 30.0f, 0.0f, 360.0f, 36, kWhite); }},
    {"ring_small_hole", [] { DrawRing(Vector2{64.3f, 64.3f}, 5.0f, 30.0f, 0.0f, 360.0f, 36, kWhite); }},
    {"ring_quarter", [] { DrawRing(Vector2{64.3f, 64.3f}, 20.0f, 30.0f, 0.0f, 90.0f, 10, kWhite); }},
    {"disc", [] { DrawCircleV(Vector2{64.3f, 64.3f}, 40.0f, kWhite); }},
    {"slanted_line", [] { DrawLineEx(Vector2{10, 10}, Vector2{90, 70}, 3.0f, kWhite); }},
    {"rect_off_grid", [] { DrawRectangleRec(Rectangle{10.5f, 10.5f, 30.0f, 20.0f}, kWhite); }},
    {"rect_on_grid", [] { DrawRectangleRec(Rectangle{10.0f, 10.0f, 30.0f, 20.0f}, kWhite); }},
    {"glyph_I", [] { DrawTextEx(GetFontDefault(), "I", Vector2{4, 4}, 10, 0, kWhite); }},
    {"glyphs_I_I", [] { DrawTextEx(GetFontDefault(), "I I", Vector2{4, 4}, 10, 0, kWhite); }},
    {"space", [] { DrawTextEx(GetFontDefault(), "   ", Vector2{4, 4}, 10, 0, kWhite); }},
    {"glyph_I_half_size", [] { drawHalfSizeText("I"); }},
};

void BM_ShapeCost(benchmark::State& state) {
    if (!openBenchWindow(state, kCanvas, kCanvas)) return;
    testingCountPixels(true);
    RenderTexture2D target = LoadRenderTexture(kCanvas, kCanvas);
    for (auto _ : state) {
        for (const CostCase& c : kCases) {
            BeginTextureMode(target);
            ClearBackground(kBlack);
            const long vertices = testingVerticesDrawn();
            const double pixels = testingPixelsFilled();
            c.draw();
            EndTextureMode();  // draws what waits, so its pixels count
            state.counters[std::string(c.name) + "_vertices"] =
                static_cast<double>(testingVerticesDrawn() - vertices);
            state.counters[std::string(c.name) + "_px"] = testingPixelsFilled() - pixels;
        }
    }
    UnloadRenderTexture(target);
    testingCountPixels(false);
    CloseWindow();
}

BENCHMARK(BM_ShapeCost)->Iterations(1);

}  // namespace

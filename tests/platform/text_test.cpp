// The built-in font: the measured width is exactly the drawn extent, and text
// drawn at the picture's own size is hard.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/font_data.h"
#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

using TextTest = PlatformTest;

// Width by the layout rule, from the glyph table.
float expectedWidth(const std::string& text, float fontSize, float spacing) {
    if (text.empty()) return 0.0f;
    int columns = -1;
    for (char ch : text) columns += fontGlyph(static_cast<unsigned char>(ch)).width + 1;
    return fontSize / kFontBaseSize * static_cast<float>(columns) +
           spacing * static_cast<float>(text.size() - 1);
}

bool inkInColumn(const FontGlyph& g, int column) {
    for (unsigned char row : g.rows) {
        if ((row >> column) & 1) return true;
    }
    return false;
}

// Capitals and digits whose ink reaches both their first and last column, so a
// string of them is inked from its first to its last pixel.
std::string fullWidthGlyphs() {
    std::string found;
    for (char ch : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const FontGlyph& g = fontGlyph(ch);
        if (g.width > 0 && inkInColumn(g, 0) && inkInColumn(g, g.width - 1)) found += ch;
    }
    return found;
}

TEST_F(TextTest, DefaultFontIsTheTenPixelAsciiFontWithAnAtlas) {
    Font font = GetFontDefault();
    EXPECT_EQ(font.baseSize, 10);
    EXPECT_EQ(font.glyphCount, kFontGlyphCount);
    EXPECT_NE(font.texture.id, 0u);
}

TEST_F(TextTest, MeasureFollowsTheLayoutRule) {
    struct Case {
        std::string text;
        float fontSize;
        float spacing;
    };
    const Case cases[] = {
        {"A", 10, 1},         {"AB", 10, 0},         {"VARNEK//ZOLT", 28, 2},
        {"CHAMBER  01 / 06", 21, 2}, {"SHAKE: FULL", 10, 1}, {"x ", 18, 3},
        {"MAGAZINE EMPTY", 62, 4},  {"// ZOLT", 88, 5},
    };
    Font font = GetFontDefault();
    for (const Case& c : cases) {
        Vector2 size = MeasureTextEx(font, c.text.c_str(), c.fontSize, c.spacing);
        EXPECT_NEAR(size.x, expectedWidth(c.text, c.fontSize, c.spacing), 1e-3) << c.text;
        EXPECT_EQ(size.y, c.fontSize) << c.text;
    }
    EXPECT_EQ(MeasureTextEx(font, "", 20, 2).x, 0.0f);
}

struct ExtentCase {
    std::string text;
    float fontSize;
    float spacing;
    float x;
    float y;
    bool exact;  // integer position and scale: the ink spans exactly the measure
};

TEST_F(TextTest, InkStaysInsideTheMeasureAndSpansItExactly) {
    const std::string full = fullWidthGlyphs();
    ASSERT_GE(full.size(), 2u) << "the font has no capitals inked edge to edge";
    const std::string edge(1, full[0]);
    const std::string edges = full.substr(0, 2) + " " + full.substr(0, 1);
    const ExtentCase cases[] = {
        {edge, 10, 1, 12, 5, true},
        {edges, 10, 1, 12, 5, true},
        {edges, 20, 2, 7, 3, true},
        {edges, 30, 0, 20, 10, true},
        {edges + "Q", 18, 3, 10.5f, 4.5f, false},
        {"SCORE  0001234", 28, 2, 3.25f, 8, false},
        {"VARNEK", 62, 4, 0.5f, 0, false},
        {"ZOLT", 88, 5, 13.5f, 2, false},
    };
    Font font = GetFontDefault();
    const Color tint = {250, 200, 100, 255};
    for (const ExtentCase& c : cases) {
        float width = MeasureTextEx(font, c.text.c_str(), c.fontSize, c.spacing).x;
        Picture p = renderUpright(512, 128, kBlack, [&] {
            DrawTextEx(font, c.text.c_str(), Vector2{c.x, c.y}, c.fontSize, c.spacing, tint);
        });
        int left = 512, right = -1, top = 128, bottom = -1;
        bool tinted = true;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 512; ++x) {
                Color px = p.at(x, y);
                if (px.r == 0 && px.g == 0 && px.b == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                // Drawn at its own size, a glyph is hard: every pixel it
                // touches is the tint itself, none a share of it.
                tinted = tinted && px.r == tint.r && px.g == tint.g && px.b == tint.b;
            }
        }
        ASSERT_GE(right, 0) << c.text << " drew nothing";
        EXPECT_GE(left, static_cast<int>(std::floor(c.x))) << c.text;
        EXPECT_LT(right, static_cast<int>(std::ceil(c.x + width))) << c.text;
        EXPECT_GE(top, static_cast<int>(std::floor(c.y))) << c.text;
        EXPECT_LT(bottom, static_cast<int>(std::ceil(c.y + c.fontSize))) << c.text;
        EXPECT_TRUE(tinted) << c.text << ": glyphs at their own size are sampled without smoothing";
        if (c.exact) {
            EXPECT_EQ(left, static_cast<int>(c.x)) << c.text;
            EXPECT_EQ(right + 1 - left, static_cast<int>(width)) << c.text;
        }
    }
}

TEST_F(TextTest, GlyphsAreSeparatedByOneScaledBlankColumnPlusSpacing) {
    const std::string full = fullWidthGlyphs();
    ASSERT_FALSE(full.empty());
    const std::string pair(2, full[0]);
    const int w = fontGlyph(full[0]).width;
    struct Case {
        float fontSize;
        float spacing;
    };
    for (Case c : {Case{10, 0}, Case{20, 0}, Case{20, 3}}) {
        int scale = static_cast<int>(c.fontSize) / kFontBaseSize;
        int gapStart = 10 + scale * w;
        int gapEnd = 10 + scale * (w + 1) + static_cast<int>(c.spacing);  // first ink of glyph 2
        Picture p = renderUpright(128, 32, kBlack, [&] {
            DrawTextEx(GetFontDefault(), pair.c_str(), Vector2{10, 0}, c.fontSize, c.spacing, kWhite);
        });
        auto columnInked = [&](int x) {
            for (int y = 0; y < 32; ++y) {
                if (p.lit(x, y)) return true;
            }
            return false;
        };
        EXPECT_TRUE(columnInked(gapStart - 1)) << c.fontSize << "/" << c.spacing;
        for (int x = gapStart; x < gapEnd; ++x) EXPECT_FALSE(columnInked(x)) << x;
        EXPECT_TRUE(columnInked(gapEnd)) << c.fontSize << "/" << c.spacing;
    }
}

// At twice the font's size every texel of a glyph is a 2 x 2 block of pixels,
// so the picture of each glyph is its table: ink on every row it has ink,
// the top row and the descenders included, and nothing round it.
TEST_F(TextTest, EveryGlyphDrawsExactlyItsInkAtTwiceItsSize) {
    constexpr int kScale = 2;
    constexpr int kLeft = 4, kTop = 4;  // px, whole
    for (int code = kFontFirstChar; code <= kFontLastChar; ++code) {
        const FontGlyph& g = fontGlyph(code);
        const char text[2] = {static_cast<char>(code), '\0'};
        Picture p = renderUpright(32, 32, kBlack, [&] {
            DrawTextEx(GetFontDefault(), text, Vector2{kLeft, kTop}, kScale * kFontBaseSize, 0, kWhite);
        });
        int wrong = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int column = (x - kLeft) / kScale, row = (y - kTop) / kScale;
                const bool inCell = x >= kLeft && y >= kTop && column < g.width && row < kFontBaseSize;
                const bool ink = inCell && ((g.rows[row] >> column) & 1);
                if (p.lit(x, y) != ink) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "glyph '" << text << "'";
    }
}

}  // namespace

// The built-in bitmap font: an atlas built from the game's glyph table at the
// first GetFontDefault after the window opens, and the text layout shared by
// MeasureTextEx and DrawTextEx.
//
// Layout rule, at scale s = fontSize / 10: glyph i starts at
// x + s * (sum of the advances before it) + spacing * i, where an advance is
// the glyph's ink width plus one blank column, and covers s * its ink width.
// The measured width ends exactly where the last glyph's ink ends, so a text
// centred by its measure is centred on its ink.
//
// Where the picture is drawn at its own size (one drawing unit to a pixel:
// the 1280 x 720 window, every capture) the glyphs are sampled from the
// nearest texel, hard, as a bitmap font scaled without smoothing is. Drawn
// smaller or larger (a small window, a phone, a HiDPI screen) they are
// averaged over each pixel's square instead (batchUseAveragedTexture), so the
// text looks like the full-size text box-filtered to it and no stroke drops
// out. An averaged glyph's quad reaches half a pixel beyond its ink, into the
// blank texels round it, so the pixels its edges only partly cover are drawn
// too.
// A glyph's quad spans only its inked rows, and a glyph without ink (the
// space) has none: capitals and digits stand on 7 of the cell's 10 rows, and
// every pixel of a glyph's quad costs the same to fill, inked or not.
#include "platform/core/text.h"

#include "platform/core/batch.h"
#include "platform/core/font_data.h"
#include "platform/platform.h"

#include <cmath>

namespace {

constexpr int kCellInkWidth = 8;  // a glyph row is 8 bits wide
constexpr int kCellPad = 2;       // blank texels round each glyph, so averaging never bleeds
constexpr int kCellWidth = kCellInkWidth + 2 * kCellPad;
constexpr int kCellHeight = kFontBaseSize + 2 * kCellPad;
constexpr int kAtlasColumns = 16;
constexpr int kAtlasRows = (kFontGlyphCount + kAtlasColumns - 1) / kAtlasColumns;
constexpr int kAtlasWidth = kAtlasColumns * kCellWidth;
constexpr int kAtlasHeight = kAtlasRows * kCellHeight;
// The most a quad reaches past its ink, in texels. A pixel there averages up
// to this much further out again: 3 texels, short of the 4 blank ones that
// part two glyphs' ink in the atlas.
constexpr float kMaxReachTexels = 1.5f;
// How far from one drawing unit a pixel may be and the picture still count as
// drawn at its own size: a 4096 px target is off by less than a pixel.
constexpr float kOwnSizeTolerance = 1.0f / 4096.0f;

struct DefaultFont {
    bool laidOut;
    unsigned int atlas;  // GL texture; 0 until the window exists
    Rectangle recs[kFontGlyphCount];
    GlyphInfo glyphs[kFontGlyphCount];
    // Each glyph's inked rows, [inkTop, inkBottom); equal when it has none.
    unsigned char inkTop[kFontGlyphCount];
    unsigned char inkBottom[kFontGlyphCount];
    unsigned char pixels[kAtlasHeight][kAtlasWidth][4];
};

DefaultFont font;

int inkWidth(const FontGlyph& glyph) {
    return glyph.width > kCellInkWidth ? kCellInkWidth : glyph.width;
}

void layOutDefaultFont() {
    for (int i = 0; i < kFontGlyphCount; ++i) {
        int code = kFontFirstChar + i;
        const FontGlyph& glyph = fontGlyph(code);
        int cellX = (i % kAtlasColumns) * kCellWidth + kCellPad;
        int cellY = (i / kAtlasColumns) * kCellHeight + kCellPad;
        int width = inkWidth(glyph);
        font.recs[i] = Rectangle{static_cast<float>(cellX), static_cast<float>(cellY),
                                 static_cast<float>(width), static_cast<float>(kFontBaseSize)};
        font.glyphs[i] = GlyphInfo{code, 0, 0, width + 1, Image{}};
        font.inkTop[i] = font.inkBottom[i] = 0;
        for (int y = 0; y < kFontBaseSize; ++y) {
            for (int x = 0; x < width; ++x) {
                bool ink = (glyph.rows[y] >> x) & 1;
                if (ink) {
                    if (font.inkTop[i] == font.inkBottom[i]) font.inkTop[i] = static_cast<unsigned char>(y);
                    font.inkBottom[i] = static_cast<unsigned char>(y + 1);
                }
                unsigned char* texel = font.pixels[cellY + y][cellX + x];
                texel[0] = 255;
                texel[1] = 255;
                texel[2] = 255;
                texel[3] = ink ? 255 : 0;
            }
        }
    }
    font.laidOut = true;
}

int glyphIndex(const Font& f, int codepoint) {
    if (f.glyphs == nullptr || f.glyphCount <= 0) return -1;
    int direct = codepoint - f.glyphs[0].value;
    if (direct >= 0 && direct < f.glyphCount && f.glyphs[direct].value == codepoint) return direct;
    for (int i = 0; i < f.glyphCount; ++i) {
        if (f.glyphs[i].value == codepoint) return i;
    }
    return codepoint == '?' ? -1 : glyphIndex(f, '?');
}

float fontScale(const Font& f, float fontSize) {
    return fontSize / static_cast<float>(f.baseSize > 0 ? f.baseSize : kFontBaseSize);
}

// Walks the glyphs of one line; visit(index, left, right) gets each glyph's
// horizontal extent relative to the text's x. Returns the measured width.
template <typename Visit>
float layOutLine(const Font& f, const char* text, float fontSize, float spacing, Visit visit) {
    if (text == nullptr) return 0.0f;
    float scale = fontScale(f, fontSize);
    int advanceSum = 0;  // in font pixels
    int drawn = 0;
    float width = 0.0f;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p) {
        if (*p == '\n' || *p == '\r') continue;
        int index = glyphIndex(f, *p);
        if (index < 0) continue;
        float ink = f.recs[index].width;
        float spaced = spacing * static_cast<float>(drawn);
        float left = scale * static_cast<float>(advanceSum) + spaced;
        float right = scale * (static_cast<float>(advanceSum) + ink) + spaced;
        visit(index, left, right);
        width = right;
        advanceSum += f.glyphs[index].advanceX;
        ++drawn;
    }
    return width;
}

}  // namespace

void releaseFontAtlas() {
    batchDeleteTexture(font.atlas);
    font.atlas = 0;
}

Font GetFontDefault() {
    if (!font.laidOut) layOutDefaultFont();
    if (font.atlas == 0 && batchReady()) {
        font.atlas = batchCreateTexture(kAtlasWidth, kAtlasHeight, &font.pixels[0][0][0], true);
    }
    Font f = {};
    f.baseSize = kFontBaseSize;
    f.glyphCount = kFontGlyphCount;
    f.glyphPadding = 0;
    f.texture = Texture2D{font.atlas, kAtlasWidth, kAtlasHeight, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    f.recs = font.recs;
    f.glyphs = font.glyphs;
    return f;
}

Vector2 MeasureTextEx(Font f, const char* text, float fontSize, float spacing) {
    float width = layOutLine(f, text, fontSize, spacing, [](int, float, float) {});
    if (text == nullptr || text[0] == '\0') return Vector2{0.0f, 0.0f};
    return Vector2{width, fontSize};
}

void DrawTextEx(Font f, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint) {
    // A copy of the default font taken before the window opened has no atlas yet.
    if (f.texture.id == 0 && f.recs == font.recs) f = GetFontDefault();
    if (f.texture.id == 0 || f.texture.width <= 0 || f.texture.height <= 0) return;
    float scale = fontScale(f, fontSize);
    float top = position.y;
    float texelU = 1.0f / static_cast<float>(f.texture.width);
    float texelV = 1.0f / static_cast<float>(f.texture.height);
    const float unitsPerPixel = batchUnitsPerPixel();
    const bool ownSize = std::fabs(unitsPerPixel - 1.0f) <= kOwnSizeTolerance && batchKeepsAxes();
    // Half a pixel, in drawing units and in texels at this scale; sampled
    // glyphs cover their ink and no more.
    float reachTexels = 0.0f;
    if (ownSize) {
        batchUseTexture(f.texture.id);
    } else {
        batchUseAveragedTexture(f.texture.id, scale / unitsPerPixel);
        reachTexels = std::fmin(0.5f * unitsPerPixel / scale, kMaxReachTexels);
    }
    float reach = reachTexels * scale;
    const bool builtIn = f.recs == font.recs;  // whose inked rows are known
    layOutLine(f, text, fontSize, spacing, [&](int index, float left, float right) {
        const Rectangle& r = f.recs[index];
        float rowTop = builtIn ? font.inkTop[index] : 0.0f;
        float rowBottom = builtIn ? font.inkBottom[index] : r.height;
        if (rowBottom <= rowTop) return;
        float u0 = (r.x - reachTexels) * texelU;
        float u1 = (r.x + r.width + reachTexels) * texelU;
        float v0 = (r.y + rowTop - reachTexels) * texelV;
        float v1 = (r.y + rowBottom + reachTexels) * texelV;
        float x0 = position.x + left - reach;
        float x1 = position.x + right + reach;
        float y0 = top + scale * rowTop - reach;
        float y1 = top + scale * rowBottom + reach;
        BatchVertex tl = {x0, y0, u0, v0, tint};
        BatchVertex tr = {x1, y0, u1, v0, tint};
        BatchVertex br = {x1, y1, u1, v1, tint};
        BatchVertex bl = {x0, y1, u0, v1, tint};
        batchQuad(tl, tr, br, bl);
    });
}

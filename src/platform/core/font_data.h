// The built-in bitmap font: the game's own glyphs for printable ASCII
// (32..126), drawn on a 10-pixel cell and scaled without smoothing.
#pragma once

constexpr int kFontBaseSize = 10;   // cell height in pixels at font size 10
constexpr int kFontFirstChar = 32;
constexpr int kFontLastChar = 126;
constexpr int kFontGlyphCount = kFontLastChar - kFontFirstChar + 1;

// One glyph. rows[y] holds the pixels of cell row y (0 = top), bit x set for
// column x (0 = left). Capitals and digits stand on rows 1..7 (the baseline is
// under row 7); descenders use rows 8..9. width is the glyph's inked width in
// columns (the space has width 3 and no ink); the text code adds one blank
// column between neighbouring glyphs.
struct FontGlyph {
    unsigned char width;
    unsigned char rows[kFontBaseSize];
};

// The glyph of a printable ASCII code; any other code gives the glyph of '?'.
const FontGlyph& fontGlyph(int codepoint);

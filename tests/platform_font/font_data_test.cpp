// The built-in font's glyph table: every printable character has a glyph that
// fits its cell and its declared width, capitals and digits share one line,
// counters do not jitter, and anything unprintable draws as '?'.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "platform/core/font_data.h"

namespace {

constexpr int kCapitalTop = 1;     // first row of a capital or digit
constexpr int kCapitalBottom = 7;  // the baseline is under this row
constexpr int kMaxWidth = 8;

bool inked(const FontGlyph& glyph) {
    for (unsigned char row : glyph.rows) {
        if (row != 0) {
            return true;
        }
    }
    return false;
}

bool columnInked(const FontGlyph& glyph, int column) {
    for (unsigned char row : glyph.rows) {
        if ((row >> column) & 1) {
            return true;
        }
    }
    return false;
}

TEST(FontData, EveryPrintableGlyphHasInkExceptTheSpace) {
    for (int c = kFontFirstChar; c <= kFontLastChar; ++c) {
        EXPECT_EQ(inked(fontGlyph(c)), c != ' ') << "'" << char(c) << "'";
    }
    EXPECT_EQ(fontGlyph(' ').width, 3);
}

TEST(FontData, InkStaysWithinTheDeclaredWidth) {
    for (int c = kFontFirstChar; c <= kFontLastChar; ++c) {
        const FontGlyph& glyph = fontGlyph(c);
        EXPECT_GE(glyph.width, 1) << "'" << char(c) << "'";
        EXPECT_LE(glyph.width, kMaxWidth) << "'" << char(c) << "'";
        for (int y = 0; y < kFontBaseSize; ++y) {
            EXPECT_EQ(glyph.rows[y] >> glyph.width, 0) << "'" << char(c) << "' row " << y;
        }
    }
}

// The text code puts one blank column between glyphs, so a glyph with blank
// edge columns would sit apart from its neighbours. Digits are the exception:
// they all share one width so that counters keep their length.
TEST(FontData, GlyphsOtherThanDigitsAreAsWideAsTheirInk) {
    for (int c = kFontFirstChar; c <= kFontLastChar; ++c) {
        if (c == ' ' || std::isdigit(c)) {
            continue;
        }
        const FontGlyph& glyph = fontGlyph(c);
        EXPECT_TRUE(columnInked(glyph, 0)) << "'" << char(c) << "'";
        EXPECT_TRUE(columnInked(glyph, glyph.width - 1)) << "'" << char(c) << "'";
    }
}

TEST(FontData, DigitsShareOneWidth) {
    for (int c = '0'; c <= '9'; ++c) {
        EXPECT_EQ(fontGlyph(c).width, fontGlyph('0').width) << "'" << char(c) << "'";
    }
}

TEST(FontData, CapitalsAndDigitsStandOnTheBaseline) {
    const char* line = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (const char* c = line; *c != '\0'; ++c) {
        const FontGlyph& glyph = fontGlyph(*c);
        for (int y = 0; y < kFontBaseSize; ++y) {
            if (y < kCapitalTop || y > kCapitalBottom) {
                EXPECT_EQ(glyph.rows[y], 0) << "'" << *c << "' row " << y;
            }
        }
        EXPECT_NE(glyph.rows[kCapitalTop], 0) << "'" << *c << "' does not reach the top";
        EXPECT_NE(glyph.rows[kCapitalBottom], 0) << "'" << *c << "' does not reach the baseline";
    }
}

// Two characters that look the same cannot be told apart in a counter or a
// label (0 and O, 1 and I, 5 and S ...).
TEST(FontData, NoTwoCharactersLookTheSame) {
    for (int a = kFontFirstChar; a <= kFontLastChar; ++a) {
        for (int b = a + 1; b <= kFontLastChar; ++b) {
            const FontGlyph& first = fontGlyph(a);
            const FontGlyph& second = fontGlyph(b);
            bool same = first.width == second.width &&
                        std::memcmp(first.rows, second.rows, sizeof first.rows) == 0;
            EXPECT_FALSE(same) << "'" << char(a) << "' and '" << char(b) << "'";
        }
    }
}

TEST(FontData, UnprintableCodesDrawAsQuestionMark) {
    constexpr int kCodes[] = {-1, 0, '\n', kFontFirstChar - 1, kFontLastChar + 1, 0xE9, 0x263A};
    for (int code : kCodes) {
        EXPECT_EQ(&fontGlyph(code), &fontGlyph('?')) << code;
    }
    EXPECT_NE(&fontGlyph('!'), &fontGlyph('?'));
    EXPECT_NE(&fontGlyph('~'), &fontGlyph('?'));
}

}  // namespace

/*
 * Checks the built-in bitmap font: its glyph rows, drawing with magnification and clipping, and
 * text measuring. The tests draw into plain pixel arrays filled with PAPER and then count or look
 * up INK, taking the expected counts from the glyph bits themselves.
 */
#include "platform/common/plat_font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr uint32_t INK = 0x123456;
constexpr uint32_t PAPER = 0xABCDEF;

// A picture without row padding, so its width also serves as the pitch. It starts out all PAPER,
// and anything else in it was drawn.
struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels((size_t)w * (size_t)h, PAPER) {}
    uint32_t At(int x, int y) const { return pixels[(size_t)y * (size_t)width + (size_t)x]; }
    int Count(uint32_t p) const {
        int n = 0;
        for (uint32_t v : pixels) {
            n += v == p;
        }
        return n;
    }
};

// A glyph is one byte per row with a set bit for each ink pixel, so the bit total is the ink count
// at magnification 1.
int GlyphPixels(unsigned char ch) {
    const uint8_t* g = PlatFont_Glyph(ch);
    int n = 0;
    for (int row = 0; row < PLAT_FONT_CELL_H; ++row) {
        n += __builtin_popcount(g[row]);
    }
    return n;
}

TEST(PlatFontTest, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<std::array<uint8_t, PLAT_FONT_CELL_H>> seen;
    for (int ch = PLAT_FONT_FIRST; ch <= PLAT_FONT_LAST; ++ch) {
        const uint8_t* g = PlatFont_Glyph((unsigned char)ch);
        // Copied by value: a set of pointers would compare addresses and miss two glyphs with
        // equal rows.
        std::array<uint8_t, PLAT_FONT_CELL_H> rows{};
        std::memcpy(rows.data(), g, rows.size());
        EXPECT_TRUE(seen.insert(rows).second) << "glyph of '" << (char)ch << "' repeats another";
        // Both sides must agree: the space is blank and each other character has some ink.
        EXPECT_EQ(ch == ' ', GlyphPixels((unsigned char)ch) == 0) << (char)ch;
        for (uint8_t row : rows) {
            EXPECT_LT(row, 1u << PLAT_FONT_CELL_W) << (char)ch;
        }
    }
    // Outside the set: the question mark.
    EXPECT_EQ(PlatFont_Glyph(0x7F), PlatFont_Glyph('?'));
    EXPECT_EQ(PlatFont_Glyph(0xE9), PlatFont_Glyph('?'));
    EXPECT_EQ(PlatFont_Glyph('\t'), PlatFont_Glyph('?'));
}

TEST(PlatFontTest, DrawsOnlyInkOverTheBackgroundAtTheMagnification) {
    for (int mag : {1, 2, 3}) {
        Canvas c(40, 40);
        PlatFont_DrawText(c.pixels.data(), c.width, c.width, c.height, 2, 3, "A", INK, mag);
        // Each glyph bit becomes a square of mag by mag pixels, so at 3 one bit gives nine.
        EXPECT_EQ(c.Count(INK), GlyphPixels('A') * mag * mag) << mag;
        // Row 2 of 'A' is ".###.": column 0 clear, column 1 set.
        EXPECT_EQ(c.At(2 + 0 * mag, 3 + 2 * mag), PAPER);
        EXPECT_EQ(c.At(2 + 1 * mag, 3 + 2 * mag), INK);
        // The far corner of the same square: at magnification 3 it covers x 5 to 7 and y 9 to 11.
        EXPECT_EQ(c.At(2 + 1 * mag + mag - 1, 3 + 2 * mag + mag - 1), INK);
    }
}

TEST(PlatFontTest, ClipsAtEveryEdgeAndHonoursThePitch) {
    // A pitch wider than the width: the extra column must stay untouched.
    const int w = 10, h = 10, pitch = 11;
    struct Case {
        int x, y;
    } cases[] = {{-3, 0}, {0, -5}, {7, 0}, {0, 6}, {-100000, 5}, {5, 2000000000}, {-2000000000, -2000000000}};
    for (const Case& k : cases) {
        std::vector<uint32_t> pixels((size_t)pitch * h, PAPER);
        PlatFont_DrawText(pixels.data(), pitch, w, h, k.x, k.y, "WWWW\nWWWW", INK, 2);
        for (int y = 0; y < h; ++y) {
            // Column 10 lies past the width but inside the pitch, so ink here would mean that rows
            // are cut at the pitch.
            EXPECT_EQ(pixels[(size_t)y * pitch + 10], PAPER) << k.x << "," << k.y;
        }
    }
}

TEST(PlatFontTest, LineBreaksAndWidths) {
    Canvas c(30, 30);
    PlatFont_DrawText(c.pixels.data(), c.width, c.width, c.height, 0, 0, "I\nI", INK, 1);
    // The second 'I' starts a cell height lower, at the same left edge.
    EXPECT_EQ(c.At(2, 3), INK);
    EXPECT_EQ(c.At(2, 3 + PLAT_FONT_CELL_H), INK);
    EXPECT_EQ(c.Count(INK), 2 * GlyphPixels('I'));

    EXPECT_EQ(PlatFont_TextWidth("", 1), 0);
    EXPECT_EQ(PlatFont_TextWidth("Exit", 1), 4 * PLAT_FONT_CELL_W);
    // The widest line decides, not the last or the total: "abcde" gives five cells, doubled by the
    // magnification.
    EXPECT_EQ(PlatFont_TextWidth("ab\nabcde\nc", 2), 5 * PLAT_FONT_CELL_W * 2);
    EXPECT_EQ(PlatFont_TextWidth(nullptr, 1), 0);
    EXPECT_EQ(PlatFont_TextWidth("x", 0), 0);

    // A magnification of 0, a null text and a null target each draw nothing.
    Canvas none(8, 8);
    PlatFont_DrawText(none.pixels.data(), 8, 8, 8, 0, 0, "A", INK, 0);
    PlatFont_DrawText(none.pixels.data(), 8, 8, 8, 0, 0, nullptr, INK, 1);
    PlatFont_DrawText(nullptr, 8, 8, 8, 0, 0, "A", INK, 1);
    EXPECT_EQ(none.Count(INK), 0);
}

} // namespace

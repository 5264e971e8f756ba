// The sample pictures, glyph map and loading picture read as the game reads them.
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/rcan_file.h"
#include "engine/surface.h"
#include "platform/headless/headless.h"
#include "support/draw_env.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class SampleDrawingFiles : public DrawingTest {
protected:
    // Selects the sample resources, so these tests read ready pictures and do not write their own.
    bool WantsSampleResources() const override { return true; }
};

// The colour key is taken from pixel (0, 0) of each picture, so a picture whose corner had an
// ordinary colour would lose that colour wherever it is drawn.
TEST_F(SampleDrawingFiles, EveryPictureLoadsKeyedOnItsTopLeftPixel) {
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {{"font", 1472, 480}, {"wallpaper", 480, 240}, {"title", 480, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Surface_LoadBmp(5, "img", c.name), 5);
        EXPECT_EQ(g_surfaceSlots[5].width, c.w);
        EXPECT_EQ(g_surfaceSlots[5].height, c.h);
        EXPECT_EQ(Plat_GetColorKey(Surface_SlotSurface(5)), (uint32_t)Surface_ReadPixel(5, 0));
        if (c.w == 480) {
            // The wallpaper's surround colour (column 1) is not the key.
            EXPECT_NE(Surface_ReadPixel(5, 0), Surface_ReadPixel(5, 1));
        }
    }
}

// Both encodings must arrive at the same font cell, so each check sets glyph + 96 against the
// Shift-JIS rule. U+FF71 is byte 0xB1 there: 177 - 64 = 113, so its glyph must be 17. U+3001 is
// 0x8141, which gives cell 161 and glyph 65.
TEST_F(SampleDrawingFiles, TheGlyphMapSharesTheKatakanaCellsWithShiftJis) {
    std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
    g_glyphSection = 0;
    QvDraw draw(10, 3);
    draw.CreateTexture(5, 64, 320, 240);
    draw.SetGrid(5, 8, 12);
    draw.SetFont(5, 8, 5);
    draw.LoadUnicodeMap(1);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    EXPECT_EQ(g_unicodeGlyph[0xFFFD], 0);
    EXPECT_EQ(g_unicodeGlyph[0xFF71] + 96, 0xB1 - 64);
    EXPECT_EQ(g_unicodeGlyph[0xFF9F] + 96, 0xDF - 64);
    EXPECT_EQ(g_unicodeGlyph[0x3001] + 96, 0x8141 - 0x80A0);
    EXPECT_EQ(g_unicodeGlyph[0xE9], 448);
    EXPECT_EQ(g_unicodeGlyph[0x6C34], 704);
    // Cells that text reaches hold a drawn glyph: something other than the key colour.
    ASSERT_EQ(Surface_LoadBmp(5, "img", "font"), 5);
    const uint32_t key = Plat_GetColorKey(Surface_SlotSurface(5));
    int32_t pitch = 0;
    const uint32_t* p = Plat_LockSurfaceRead(Surface_SlotSurface(5), &pitch);
    for (int cell : {33, 95, 96, 113, 161, 544, 800}) {
        SCOPED_TRACE(cell);
        bool drawn = false;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The cell number is split into row and column again: cell 33 starts at y 12, x 8.
                // The pitch counts whole pixels here because it steps a 32-bit pointer. One pixel
                // unlike the key is enough to count as drawn.
                drawn = drawn ||
                        p[(size_t)(cell / 32 * 12 + y) * (size_t)pitch + (size_t)(cell % 32 * 8 + x)] != key;
            }
        }
        EXPECT_TRUE(drawn);
    }
}

// The drawing object is put in place before the loading picture is asked for. The corner pixel
// fixes the background colour, while the record and pixel counts are lower bounds and leave room
// for changes to the picture.
TEST_F(SampleDrawingFiles, TheLoadingPictureIsShown) {
    g_draw = new QvDraw(10, 3);
    RcanFile rcan;
    ASSERT_TRUE(rcan.ShowLoading());
    EXPECT_GT(rcan.GetRecordCount(), 10);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    EXPECT_EQ(Pixel(0, 0), 0x0A1C30u);
    EXPECT_GT(CountOf(0xE8F0F8), 1000);
    EXPECT_TRUE(rcan.ShowWallpaper());
}

} // namespace

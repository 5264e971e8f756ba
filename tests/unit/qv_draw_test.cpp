// The drawing front end: slots, window boxes, icons, text and the glyph map.
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "support/draw_env.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Drives a QvDraw with ten slots and inspects what it queues, mostly before anything reaches the
// back buffer. The fixture clears the global glyph map, creates g_draw and makes slot 5 the font;
// the tests then call drawing, printing or decoding methods and read the queued requests back
// through Item and Cell. Tests that care about pixels flush a queue and search the buffer by
// colour. The glyph map tests write a small font.txt and check which index a listed character
// receives.
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t MAGENTA = 0xFF00FF;

class QvDrawTest : public DrawingTest {
protected:
    // The glyph map and its section counter are globals that outlive a test, so both are cleared
    // here; a glyph left by one test would otherwise change the cells the next one expects.
    void SetUp() override {
        DrawingTest::SetUp();
        std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
        g_glyphSection = 0;
        g_draw = new QvDraw(10, 3);
        for (int i = 0; i < 10; ++i) {
            g_draw->CreateTexture(i, 64, 320, 240);
        }
        g_draw->SetGrid(5, 8, 12);
        // Full-width characters advance 8 and half-width ones 5. Printing adds one pixel to
        // either, hence the steps of 9 and 6 expected below.
        g_draw->SetFont(5, 8, 5);
        g_draw->CreateRectList(0, 10, 0, 0, 255, 255);
    }
    // The index is not checked here, so it must be below the slot's queued count.
    static const TexItem& Item(int slot, int i) { return g_draw->GetTexture(slot)->GetItems()[i]; }
    // Cell number of a queued font request.
    static int Cell(int i) { return Item(5, i).top / 12 * 32 + Item(5, i).left / 8; }
};

// Slot 2 holds a foreign picture and must return to its default, while slot 3 already holds its
// own. Comparing the surface pointer shows that slot 3 was left alone and not loaded a second
// time.
TEST_F(QvDrawTest, ReloadChangedSlotsPutsBackReplacedDefaults) {
    for (const char* name :
         {"fuFixChar", "fuFixPtcle", "font", "button", "fuFixOption", "keycode", "other"}) {
        WriteSolidPicture(name, 2, 2, RED, MAGENTA);
    }
    ASSERT_TRUE(g_draw->LoadTexture(2, 2, "img", "other", true));
    ASSERT_TRUE(g_draw->LoadTexture(3, 3, "img", "fuFixPtcle", true));
    PlatSurface* kept = Surface_SlotSurface(3);
    g_draw->ReloadChangedSlots();
    EXPECT_STREQ(g_draw->GetLoadedName(2), "fuFixChar");
    EXPECT_EQ(Surface_SlotSurface(3), kept);
    EXPECT_STREQ(g_draw->GetLoadedName(8), "keycode");
    EXPECT_EQ(g_draw->GetLoadedName(1), nullptr);
    EXPECT_STREQ(g_draw->GetSlotName(7), "fuFixOption");
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(QvDrawTest, PutFrameFillsTheBoxAndQueuesFourStrips) {
    g_draw->PutFrame(FRect{40, 40, 120, 80});
    ASSERT_EQ(g_draw->GetQueuedCount(5), 4);
    struct Strip {
        float x, y;
        int left, top, right, bottom;
    };
    // The box is 80 by 40, so the horizontal strips are cut 80 wide (992 to 1072) and the vertical
    // ones 40 high. They lie outside the box: the top one starts at 40 - 8 = 32, the bottom one at
    // 80. The order is top, bottom, left, right.
    const Strip strips[4] = {{40, 32, 992, 464, 1072, 472},
                             {40, 80, 992, 472, 1072, 480},
                             {32, 40, 496, 0, 504, 40},
                             {120, 40, 504, 0, 512, 40}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Item(5, i).x, strips[i].x);
        EXPECT_FLOAT_EQ(Item(5, i).y, strips[i].y);
        EXPECT_EQ(Item(5, i).left, strips[i].left);
        EXPECT_EQ(Item(5, i).top, strips[i].top);
        EXPECT_EQ(Item(5, i).right, strips[i].right);
        EXPECT_EQ(Item(5, i).bottom, strips[i].bottom);
    }
    // The fill waits in list 0 until this flush. Its right and bottom edges are exclusive, so the
    // last blue pixel is at 119, 79.
    g_draw->FlushRectList(0);
    int32_t l, t, r, b;
    ASSERT_TRUE(BoundsOf(0x0000FF, &l, &t, &r, &b));
    EXPECT_EQ(l, 40);
    EXPECT_EQ(t, 40);
    EXPECT_EQ(r, 119);
    EXPECT_EQ(b, 79);
}

// List 0 was created for ten boxes, whereas the strips go to the queue of slot 5, which still has
// room: 11 x 4 = 44.
TEST_F(QvDrawTest, AnEleventhBoxLosesItsFillButKeepsItsStrips) {
    for (int i = 0; i < 11; ++i) {
        g_draw->PutFrame(FRect{10, 10, 20, 20});
    }
    EXPECT_EQ(g_draw->GetRectCount(0), 10);
    EXPECT_EQ(g_draw->GetQueuedCount(5), 44);
    EXPECT_STREQ(g_errorInfo->GetText(), "over rect rcan");
}

TEST_F(QvDrawTest, IconsTakeTheirCells) {
    g_draw->PutIcon40(-1, 0, 0);
    EXPECT_EQ(g_draw->GetQueuedCount(5), 0);
    // The position is the icon's centre: 100 - 40 / 2 = 80. The source cell fits rows of six from
    // x 256, where 7 is row 1, column 1.
    g_draw->PutIcon40(7, 100, 100);
    EXPECT_EQ(Item(5, 0).left, 296);
    EXPECT_EQ(Item(5, 0).top, 40);
    EXPECT_EQ(Item(5, 0).right, 336);
    EXPECT_EQ(Item(5, 0).bottom, 80);
    EXPECT_FLOAT_EQ(Item(5, 0).x, 80);
    // Here the numbers fit rows of ten from x 512: 13 is row 1, column 3, and 3 x 48 = 144.
    g_draw->PutIcon48(13, 0, 0);
    EXPECT_EQ(Item(5, 1).left, 512 + 144);
    EXPECT_EQ(Item(5, 1).top, 48);
    g_draw->PutOptionIcon(-2, 0, 0);
    g_draw->PutOptionIcon(7, 0, 0);
    ASSERT_EQ(g_draw->GetQueuedCount(7), 1);
    EXPECT_EQ(Item(7, 0).left, 128 + 48);
    EXPECT_EQ(Item(7, 0).top, 48);
}

TEST_F(QvDrawTest, ClearQueuesEmptiesEverything) {
    g_draw->PutFrame(FRect{10, 10, 20, 20});
    g_draw->ClearQueues();
    EXPECT_EQ(g_draw->GetQueuedCount(5), 0);
    EXPECT_EQ(g_draw->GetRectCount(0), 0);
    // Slots run from 0 to 9 and only list 0 was created, so both calls are refused by their return
    // value.
    EXPECT_FALSE(g_draw->PutSprite(10, 0, 0, FRect{0, 0, 1, 1}));
    EXPECT_FALSE(g_draw->FlushRectList(2));
}

TEST_F(QvDrawTest, PrintTextQueuesCellsAndMeasures) {
    EXPECT_TRUE(g_draw->PrintText(10, 20, 0, "A"));
    ASSERT_EQ(g_draw->GetQueuedCount(5), 1);
    // 'A' is 65 and the font starts at the space, so its cell is 65 - 32 = 33. Cell gets there
    // from left 8 and top 12: 12 / 12 * 32 + 8 / 8.
    EXPECT_EQ(Cell(0), 33);
    EXPECT_FLOAT_EQ(Item(5, 0).x, 10);
    EXPECT_FLOAT_EQ(Item(5, 0).y, 20);
    EXPECT_EQ(g_draw->GetTextWidth("AB"), 12);
    EXPECT_TRUE(g_draw->PrintText(0, 0, 0, "%d-%s", 7, "x"));
    EXPECT_FLOAT_EQ(Item(5, 3).x, 12);
}

TEST_F(QvDrawTest, ShiftJisCellsAndAdvances) {
    struct Case {
        const char* text;
        int cell;
        int advance;
    };
    const Case cases[] = {
        {"\x82\x4F", 272, 8}, // full-width digit zero
        {"\xB1", 113, 5},     // half-width katakana
        {"\x81\x40", 160, 8}, // first symbol
        {"\x83\x40", 448, 8}, // first katakana
        {"\x90\xD4", 536, 8}, // one of the seven kanji
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        g_draw->ClearQueues();
        // The trailing A makes the advance visible: its x is the first character's advance plus
        // the one-pixel gap.
        EXPECT_TRUE(g_draw->PrintText(0, 0, 0, "%sA", c.text));
        ASSERT_EQ(g_draw->GetQueuedCount(5), 2);
        EXPECT_EQ(Cell(0), c.cell);
        EXPECT_FLOAT_EQ(Item(5, 1).x, (float)(c.advance + 1));
    }
}

TEST_F(QvDrawTest, InvalidShiftJisEndsThePrinting) {
    // In turn: a bad trail byte, a lead byte at the end of the string, a byte that starts nothing,
    // and a well-formed kanji without a cell. The literals are split because B is a hex digit and
    // would be read as part of the escape before it.
    const char* texts[] = {"A\x82\x7F"
                           "B",
                           "A\x82",
                           "A\x80"
                           "B",
                           "A\x88\x9F"
                           "B"};
    for (const char* t : texts) {
        g_draw->ClearQueues();
        EXPECT_FALSE(g_draw->PrintText(0, 0, 0, "%s", t));
        EXPECT_EQ(g_draw->GetQueuedCount(5), 1); // only the A
    }
    uint16_t code = 0;
    EXPECT_EQ(QvDraw::DecodeSjis("\x82", &code), 0);
}

TEST_F(QvDrawTest, Utf8GoesThroughTheGlyphMap) {
    g_unicodeGlyph[0xE9] = 70; // a full-width glyph
    EXPECT_TRUE(g_draw->PrintText(0, 0, 1,
                                  "\xC3\xA9"
                                  "e\xC3\xA8"));
    ASSERT_EQ(g_draw->GetQueuedCount(5), 3);
    EXPECT_EQ(Cell(0), 70 + 96);
    // Glyph 70 advances 8 + 1 to x 9, then the e adds 5 + 1 to reach 15.
    EXPECT_FLOAT_EQ(Item(5, 1).x, 9);
    EXPECT_EQ(Cell(2), 96); // unlisted: glyph 0 at the half advance
    EXPECT_FLOAT_EQ(Item(5, 2).x, 15);
    // A negative entry makes the printing fail, unlike 0, which draws glyph 0.
    g_unicodeGlyph[0xE8] = -1;
    EXPECT_FALSE(g_draw->PrintText(0, 0, 1, "\xC3\xA8"));
}

// A malformed sequence uses one byte, so a caller resumes at the next one and cannot jump the
// terminator. A complete four-byte sequence is used whole and gives a single substitute.
TEST_F(QvDrawTest, Utf8DecoderNeverStepsPastTheEnd) {
    struct Case {
        const char* text;
        int used;
        uint16_t code;
    };
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", 4, 0x7F}, // beyond the Basic Multilingual Plane
        {"\xE3\x81", 1, 0x7F},         // cut short by the terminator
        {"\xC3", 1, 0x7F},
        {"\xC0\x80", 1, 0x7F},     // overlong
        {"\xED\xA0\x80", 1, 0x7F}, // surrogate
        {"\xE6\xBC\xA2", 3, 0x6F22},
        {"\xFF", 1, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        uint16_t code = 0;
        EXPECT_EQ(QvDraw::DecodeUtf8(c.text, &code), c.used);
        EXPECT_EQ(code, c.code);
    }
    EXPECT_TRUE(g_draw->PrintText(0, 0, 1, "\xF0\x9F\x98\x80"));
    // The substitute 0x7F takes the direct path, 127 - 32 = 95; through the cleared map it would
    // have been cell 96.
    EXPECT_EQ(Cell(0), 95);
}

// A byte order mark settles the answer even with a bad byte behind it. A sequence cut off by the
// given length counts as invalid.
TEST_F(QvDrawTest, IsUtf8) {
    EXPECT_EQ(QvDraw::IsUtf8("\xC3\x28", 2), 0);
    EXPECT_EQ(QvDraw::IsUtf8("plain", 5), 1);
    EXPECT_EQ(QvDraw::IsUtf8("\xEF\xBB\xBF\xFF", 4), 1);
    EXPECT_EQ(QvDraw::IsUtf8("\xC3", 1), 0);
}

TEST_F(QvDrawTest, WidthCountsOnePixelAfterEveryCharacter) {
    g_unicodeGlyph[0x6F22] = 64;
    // GetTextWidth is given no encoding and works it out from the bytes, so this UTF-8 text and
    // the Shift-JIS one below both measure 15.
    EXPECT_EQ(g_draw->GetTextWidth("\xE6\xBC\xA2"
                                   "a"),
              9 + 6);
    EXPECT_EQ(g_draw->GetTextWidth("\x82\x4F\xB1"), 9 + 6);
    // Measuring goes on after a bad byte, while PrintText stops there.
    EXPECT_EQ(g_draw->GetTextWidth("\x80"
                                   "a"),
              6); // an undecodable byte adds nothing
    EXPECT_EQ(g_draw->GetTextWidth(""), 0);
}

// Values are held to -9999 to 9999 before printing, so 12345 shows as 9999. The plus sign is for
// positive values: -70000 with plus set still gives "-9999".
TEST_F(QvDrawTest, PutNumberPrintsAtMostFourDigits) {
    struct Case {
        int value;
        bool plus;
        const char* shown;
    };
    const Case cases[] = {{0, false, "0"},         {-5, false, "-5"},       {42, true, "+42"},
                          {1000, false, "1000"},   {-9999, false, "-9999"}, {12345, false, "9999"},
                          {-70000, true, "-9999"}, {7, true, "+7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        g_draw->ClearQueues();
        EXPECT_TRUE(g_draw->PutNumber(0, 0, c.value, c.plus));
        const int n = (int)std::strlen(c.shown);
        ASSERT_EQ(g_draw->GetQueuedCount(5), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(Cell(i), c.shown[i] - 32);
            EXPECT_FLOAT_EQ(Item(5, i).x, 6.0f * (float)i);
        }
    }
}

TEST_F(QvDrawTest, GlyphCellsComeOutOfTheFontPicture) {
    // A font picture whose cell 33 ("A") holds a red mark at its top-left corner.
    std::vector<uint32_t> pixels(256 * 36, MAGENTA);
    // Row 12, column 8 is the top-left pixel of cell 33, as a row holds 256 / 8 = 32 cells.
    pixels[(size_t)(12 * 256 + 8)] = RED;
    WritePicture("font", 256, 36, pixels);
    ASSERT_TRUE(g_draw->LoadTexture(5, 5, "img", "font", true));
    g_draw->SetGrid(5, 8, 12);
    ASSERT_TRUE(g_draw->PrintText(100, 50, 0, "BA"));
    g_draw->FlushTexture(5);
    // One red pixel means that B brought nothing from its neighbour's cell; A follows B at 100 +
    // 6.
    EXPECT_EQ(CountOf(RED), 1);
    EXPECT_EQ(Pixel(106, 50), RED);
}

class GlyphMapTest : public QvDrawTest {};

// The sections start at glyphs 0, 64, 448 and 704, and a line beginning with "-" moves to the
// next. Text after "/" takes no index, so the kanji in the comment does not count and the real one
// gets 64.
TEST_F(GlyphMapTest, ReadsSectionsCommentsAndRepeats) {
    folder->WriteResourceText("img/font.txt", "\xEF\xBD\xB1\xEF\xBD\xB2/ comment \xE6\xBC\xA2\n"
                                              "-\n"
                                              "\xE6\xBC\xA2\r\n"
                                              "- rest skipped \xC3\xA9\n"
                                              "\xC3\xA9\xC3\xA8\n"
                                              "-\n"
                                              "\xE2\x82\xAC-\xEF\xBD\xB1\n");
    g_draw->LoadUnicodeMap(1);
    EXPECT_FALSE(g_errorInfo->IsSet());
    EXPECT_EQ(g_unicodeGlyph[0xFF71], 706); // listed twice: the last index wins
    EXPECT_EQ(g_unicodeGlyph[0xFF72], 1);
    EXPECT_EQ(g_unicodeGlyph[0x6F22], 64);
    EXPECT_EQ(g_unicodeGlyph[0xE9], 448);
    EXPECT_EQ(g_unicodeGlyph[0xE8], 449);
    EXPECT_EQ(g_unicodeGlyph[0x20AC], 704);
    EXPECT_EQ(g_unicodeGlyph[(unsigned char)'-'], 705); // after the third section "-" is a character
    EXPECT_EQ(g_glyphSection, 3);
    ASSERT_TRUE(g_draw->PrintText(0, 0, 1, "\xE6\xBC\xA2"));
    EXPECT_EQ(Cell(0), 160);
}

TEST_F(GlyphMapTest, AMissingFileIsReported) {
    g_draw->LoadUnicodeMap(1);
    EXPECT_STREQ(g_errorInfo->GetText(), "unicode load");
    EXPECT_EQ(g_unicodeGlyph[0xE9], 0);
}

TEST_F(GlyphMapTest, AZeroByteEndsTheLine) {
    folder->WriteResource("img/font.txt", {'a', 0, 'b', '\n', 'c', '\n'});
    g_draw->LoadUnicodeMap(1);
    EXPECT_EQ(g_unicodeGlyph[(unsigned char)'a'], 0);
    EXPECT_EQ(g_unicodeGlyph[(unsigned char)'b'], 0);
    // Index 1 for c shows that a took 0 and b took none; a counted b would have pushed c to 2.
    EXPECT_EQ(g_unicodeGlyph[(unsigned char)'c'], 1);
}

} // namespace

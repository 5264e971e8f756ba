// List menus: the keyed item store, glyph lines, menu files, the cursor with its repeat and slide, drawing.
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/rand.h"
#include "engine/surface.h"
#include "game/list_menu.h"
#include "support/draw_env.h"
#include "support/input_env.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A drawing front end without pictures: the queues can be read back.
struct QueueDraw {
    // Later tests build on these numbers: rectangles go to list 0, sprites to texture 5, and a
    // single-byte glyph of its font advances 5 pixels before spacing.
    QueueDraw() {
        g_draw = new QvDraw(10, 3);
        g_draw->CreateTexture(5, 4095, 320, 240);
        g_draw->SetGrid(5, 8, 12);
        g_draw->SetFont(5, 8, 5);
        g_draw->CreateRectList(0, 10, 0, 0, 0, 255);
    }
    // g_draw is global, so it is cleared as well as deleted; a later test must not find the old
    // pointer.
    ~QueueDraw() {
        delete g_draw;
        g_draw = nullptr;
    }
    static int Sprites() { return g_draw->GetQueuedCount(5); }
    // Sprites are numbered in the order they were queued. The index isn't checked here, so compare
    // Sprites() with the expected count first.
    static const TexItem& Sprite(int i) { return g_draw->GetTexture(5)->GetItems()[i]; }
    static int Rects() { return g_draw->GetRectCount(0); }
};

class QvslTest : public HeadlessTest {};

TEST_F(QvslTest, OwnBuffersCutTextsWithoutSplittingACharacter) {
    // Three entries of 7 bytes: 6 for the text and one for the terminator.
    Qvsl list(3, 7);
    ASSERT_TRUE(list.IsValid());
    struct Case {
        const char* text;
        const char* stored;
    };
    // The Shift-JIS text has 7 bytes, "a" and three pairs. Cutting at 6 would keep half of the
    // third pair, so 5 bytes remain.
    const Case cases[] = {
        {"abcdef", "abcdef"},
        {"abcdefgh", "abcdef"},
        {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", "\xE3\x81\x82\xE3\x81\x84"}, // UTF-8: two whole characters
        {"a\x82\xA0\x82\xA2\x82\xA4", "a\x82\xA0\x82\xA2"},                   // Shift-JIS: two whole pairs
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(list.SetAt(0, c.text, 5));
        EXPECT_STREQ(list.TextAt(0), c.stored) << c.text;
    }
    EXPECT_EQ(list.OwnedTextAt(0), list.TextAt(0));
    EXPECT_FALSE(list.SetAt(3, "x", 1));
    EXPECT_FALSE(list.SetAt(-1, "x", 1));
    EXPECT_EQ(list.TextAt(3), nullptr);
    // 0 is also the key of a free entry, so KeyAt alone doesn't tell a free entry from an index
    // out of range.
    EXPECT_EQ(list.KeyAt(3), 0);
}

TEST_F(QvslTest, KeyZeroIsFreeAndRemovingMovesTheLaterEntriesUp) {
    const char* names[] = {"one", "two", "three"};
    Qvsl list(3, 0); // borrowed texts
    // Asking for key 0 asks whether an entry is still free; once three are added the answer turns
    // to false and Add fails.
    EXPECT_TRUE(list.HasKey(0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(list.Add(names[i], 10 + i));
    }
    EXPECT_TRUE(list.IsFull());
    EXPECT_FALSE(list.HasKey(0));
    EXPECT_FALSE(list.Add("four", 4));
    EXPECT_EQ(list.TextAt(1), names[1]) << "the pointer is kept";
    EXPECT_EQ(list.OwnedTextAt(1), nullptr);

    // The keys 10, 11, 12 become 11, 12, 0, and the freed last entry takes the text passed in.
    ASSERT_TRUE(list.RemoveAt(0, "-"));
    EXPECT_EQ(list.KeyAt(0), 11);
    EXPECT_STREQ(list.TextAt(1), "three");
    EXPECT_EQ(list.KeyAt(2), 0);
    EXPECT_STREQ(list.TextAt(2), "-");
    EXPECT_EQ(list.CountUsed(), 2);

    Qvsl own(2, 8);
    // SetAll fills both entries with text "x" and key 1, so the removal below can be seen to leave
    // entry 0 alone.
    own.SetAll("x", 1);
    own.SetAt(1, "last", 2);
    ASSERT_TRUE(own.RemoveAt(1, "")); // the last entry is only cleared
    EXPECT_STREQ(own.TextAt(0), "x");
    EXPECT_EQ(own.KeyAt(0), 1);
    EXPECT_EQ(own.KeyAt(1), 0);
    EXPECT_STREQ(own.TextAt(1), "");
    EXPECT_FALSE(own.RemoveAt(2, ""));
}

TEST_F(QvslTest, AListThatCannotBeMadeIsReportedAndAnswersNothing) {
    Qvsl list(0, 8);
    EXPECT_FALSE(list.IsValid());
    EXPECT_STREQ(g_errorInfo->GetText(), "qvsl(0,8");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.SetAt(0, "x", 1));
    EXPECT_FALSE(list.Add("x", 1));
    EXPECT_FALSE(list.HasKey(0));
    // An unusable list has no free entry, yet isn't full either, so !IsFull() doesn't promise that
    // Add will work.
    EXPECT_FALSE(list.IsFull());
    EXPECT_EQ(list.TextAt(0), nullptr);
}

class GlyphLineTest : public HeadlessTest {
protected:
    // A member, so g_draw exists before SetUp runs and until after TearDown.
    QueueDraw draw;
};

TEST_F(GlyphLineTest, TextDecodesUpToTheCapacityInEitherEncoding) {
    GlyphLine line;
    ASSERT_TRUE(line.Alloc(3, 0));
    // The literal is split because \x takes in every hex digit that follows: joined, "\x82b" would
    // be read as one escape.
    line.SetText("\xE3\x81\x82"
                 "b",
                 1);
    EXPECT_EQ(line.GetLength(), 2);
    EXPECT_EQ(line.CodeAt(0), 0x3042);
    EXPECT_EQ(line.GetEncoding(), 1);
    line.SetText("\x82\xA0xyz", 0);
    // The capacity counts glyphs, not bytes: the pair, x and y fill the three places, and z is
    // dropped.
    EXPECT_EQ(line.GetLength(), 3);
    EXPECT_EQ(line.CodeAt(0), 0x82A0);
    EXPECT_EQ(line.CodeAt(2), 'y');
    line.SetText("a\x82\x7F"
                 "b",
                 0); // an invalid pair ends the text
    // 0x7F can't be the second byte of a pair. Decoding stops there, so the valid "b" behind it is
    // lost too.
    EXPECT_EQ(line.GetLength(), 1);

    GlyphLine other;
    ASSERT_TRUE(other.Alloc(4, 1));
    EXPECT_FALSE(other.CopyFrom(line)) << "capacities differ";
    // Copying a line onto itself is refused, though the capacities match.
    EXPECT_FALSE(line.CopyFrom(line));
    GlyphLine failed;
    EXPECT_FALSE(failed.Alloc(0, 0));
    EXPECT_FALSE(failed.PushGlyph('a', 0, 0));
}

TEST_F(GlyphLineTest, ShakeDrawsTheGeneratorTwiceXFirstAndWavePhaseGrowsPerLine) {
    GlyphLine line;
    ASSERT_TRUE(line.Alloc(4, 1));
    ASSERT_TRUE(line.PushGlyph('A', 1, 0));
    // A is shaken and B waves, so each sprite below shows one effect alone.
    ASSERT_TRUE(line.PushGlyph('B', 0, 1));
    Rand_Seed(1);
    // Takes the two values Draw is going to use, then seeds again so that Draw gets the same ones.
    // Swapping these two lines would swap the x and y offsets.
    const int rx = Rand_Next() % 3 - 1;
    const int ry = Rand_Next() % 3 - 1;
    Rand_Seed(1);
    // The phase is global and carries over from line to line, so the exact values below need a
    // known start.
    g_glyphWavePhase = 0;
    const float end = line.Draw(10, 30, -4, 2.0f, 3.0f, 1);
    EXPECT_FLOAT_EQ(g_glyphWavePhase, 0.05f);
    ASSERT_EQ(QueueDraw::Sprites(), 2);
    EXPECT_EQ(QueueDraw::Sprite(0).x, 10.0f + (float)rx * 2.0f);
    EXPECT_EQ(QueueDraw::Sprite(0).y, 30.0f - 4.0f + 20.0f + (float)ry * 2.0f);
    EXPECT_EQ(QueueDraw::Sprite(1).x, 16.0f) << "A advances 5 + 1";
    // The sine already contains 0.05: the phase is stepped before the glyphs are placed. B's index
    // 1 adds the 0.5, and 46 is 30 - 4 + 20, the unshaken height.
    EXPECT_EQ(QueueDraw::Sprite(1).y, 46.0f + std::sin(1 * 0.5f + 0.05f) * 3.0f);
    EXPECT_EQ(end, 22.0f);
    // The phase is stepped even when both effect sizes are 0.
    line.Draw(0, 0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(g_glyphWavePhase, 0.10f);
}

// A menu file written into the language folder.
class MenuFileTest : public HeadlessLangTest {
protected:
    void Write(const std::string& text) const { folder->WriteResourceText("text_EN/t.menu", text); }
};

TEST_F(MenuFileTest, CountsSizeTheItemsAndTheTextArea) {
    Write("3,12\r\nNew game,first\r\nLoad\r\nOptions,\r\n");
    ListMenu menu;
    ASSERT_TRUE(menu.LoadFile("t", false));
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    // The file's second count is in columns, and each gets 4 bytes: 12 * 4 + 1 for the terminator
    // = 49.
    EXPECT_EQ(menu.GetItemBytes(), 49);
    // A column takes 9 pixels, the last one 8, and the list cursor 16: 12 * 9 - 1 + 16 = 123.
    EXPECT_EQ(menu.GetWidth(), 123);
    // Rows are 20 pixels apart and the last takes 12: 2 * 20 + 12 = 52.
    EXPECT_EQ(menu.GetHeight(), 52);
    EXPECT_EQ(menu.GetRows(), 3);
    EXPECT_EQ(menu.GetItemCount(), 3);
    EXPECT_STREQ(menu.TextAt(0), "New game");
    EXPECT_STREQ(menu.TextAt(1), "Load") << "a line without a comma is the whole text";
    EXPECT_STREQ(menu.TextAt(2), "Options");
    for (int i = 0; i < 3; ++i) {
        // The loader uses the row number as the key, so the first item has key 0, the value that
        // marks a free entry in Qvsl.
        EXPECT_EQ(menu.KeyAt(i), i);
    }
    EXPECT_FALSE(menu.IsActive());
}

TEST_F(MenuFileTest, Utf8ItemsAreCutByCharactersAndShiftJisItemsByPairs) {
    // The last byte of "い" (0x84) is a Shift-JIS lead byte: the Shift-JIS walk would take the comma.
    Write("2,3\n\xE3\x81\xAF\xE3\x81\x84,x\n\x82\xCD\x82\xA2,y\n");
    ListMenu menu;
    ASSERT_TRUE(menu.LoadFile("t", false));
    EXPECT_STREQ(menu.TextAt(0), "\xE3\x81\xAF\xE3\x81\x84");
    EXPECT_STREQ(menu.TextAt(1), "\x82\xCD\x82\xA2");
    EXPECT_EQ(menu.GetItemBytes(), 13);
    // Selecting an item also decodes the visible rows, so the lines can be read without an Update.
    // The encoding is found for each item: 1 for UTF-8, 0 for Shift-JIS.
    menu.SelectItem(0);
    EXPECT_EQ(menu.GetLine(0)->GetEncoding(), 1);
    EXPECT_EQ(menu.GetLine(1)->GetEncoding(), 0);
    EXPECT_EQ(menu.GetLine(1)->CodeAt(0), 0x82CD);
}

TEST_F(MenuFileTest, ABadFileIsReportedAndNotValid) {
    const char* cases[] = {
        "2,4\nYes\n\nNo\n", // an empty item line
        "3,4\nYes\nNo\n",   // a missing item line
        "0,4\n",            // counts of 0, below 0 or not a number
        "-1,4\nYes\n",
        "x,4\nYes\n",
        "1,0\nYes\n",
        "1,-1\nYes\n",
        "1,x\nYes\n",
        "1x,4\nYes\n",
        "1000,4\nYes\n", // a count of four digits
        "1;4\nYes\n",    // no comma
        "1,\nYes\n",
        "1,1\nYes!!\n", // longer than the item's 4 bytes
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        g_errorInfo->Reset();
        Write(text);
        ListMenu menu;
        EXPECT_FALSE(menu.LoadFile("t", false));
        EXPECT_FALSE(menu.IsValid());
        EXPECT_STREQ(g_errorInfo->GetText(), "invalid(t.menu)");
        menu.SetCursor(0); // an unusable menu still takes the calls
        menu.Update(nullptr);
        EXPECT_EQ(menu.GetItemCount(), 0);
    }
    g_errorInfo->Reset();
    ListMenu missing;
    EXPECT_FALSE(missing.LoadFile("none", false));
    // A file that can't be found gives the same report as one with bad contents.
    EXPECT_STREQ(g_errorInfo->GetText(), "invalid(none.menu)");
}

// Both languages' sample menus: every one loads clean, with the same items in the same order.
class SampleMenuTest : public DrawingTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        DrawingTest::SetUp();
        // A 0 in this table means that the font has no cell for the character. It is global, so
        // entries left from an earlier load could hide a missing one.
        std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
        g_glyphSection = 0;
        g_draw = new QvDraw(10, 3);
        // Needs the g_draw made just above.
        g_draw->LoadUnicodeMap(1);
        ASSERT_EQ(Surface_LoadBmp(5, "img", "font"), 5);
    }
    // True when the font sheet's cell holds something other than the key colour.
    static bool CellDrawn(int cell) {
        const uint32_t key = Plat_GetColorKey(Surface_SlotSurface(5));
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(Surface_SlotSurface(5), &pitch);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The sheet holds 32 cells a row, each 8 by 12 pixels: cell 33 starts at x = 8, y
                // = 12. The pitch is counted in pixels.
                if (p[(size_t)(cell / 32 * 12 + y) * (size_t)pitch + (size_t)(cell % 32 * 8 + x)] != key) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(SampleMenuTest, EveryMenuLoadsInBothLanguagesWithTheSameItems) {
    struct Case {
        const char* name;
        int items;
    };
    const Case cases[] = {{"title", 4},   {"menu", 4},  {"yesno", 2},
                          {"options", 7}, {"debug", 2}, {"shop-ent", 3}};
    LangSetting lang;
    g_langSetting = &lang;
    for (const char* language : {"text_EN", "text_JP"}) {
        ASSERT_TRUE(lang.SetFolder(language));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + "/" + c.name);
            ListMenu menu;
            EXPECT_TRUE(menu.LoadFile(c.name, std::strcmp(c.name, "shop-ent") == 0));
            EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
            EXPECT_EQ(menu.GetItemCount(), c.items);
            menu.SelectItem(0);
            for (int i = 0; i < c.items; ++i) {
                EXPECT_EQ(menu.KeyAt(i), i);
                ASSERT_NE(menu.TextAt(i), nullptr);
                EXPECT_GT(std::strlen(menu.TextAt(i)), 0u);
                // Every character of the text has a drawn cell in the font sheet.
                GlyphLine line;
                line.Alloc(64, 0);
                // Decodes as UTF-8 whatever the language, so the Japanese menu files must be UTF-8
                // as well.
                line.SetText(menu.TextAt(i), 1);
                for (int k = 0; k < line.GetLength(); ++k) {
                    const uint16_t code = line.CodeAt(k);
                    if (code == ' ') {
                        continue;
                    }
                    EXPECT_TRUE(code < 0x80 || g_unicodeGlyph[code] != 0)
                        << std::hex << code << " in font.txt";
                    // Cells 0 to 95 are for codes 32 to 127, so 'A' (65) is cell 33; the
                    // characters of the Unicode table follow from cell 96.
                    EXPECT_TRUE(CellDrawn(code < 0x80 ? code - 32 : g_unicodeGlyph[code] + 96))
                        << std::hex << code;
                }
            }
        }
    }
    // lang is about to go out of scope, so the global must not keep its address.
    g_langSetting = nullptr;
}

// The cursor driven by the real touch pad: pointers pressed on its Up and Down buttons.
class MenuCursorTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        g_touchPad->SetEnabledButtons(KEY_UP | KEY_DOWN);
        const TouchButton* down = g_touchPad->FindButton(1);
        const TouchButton* up = g_touchPad->FindButton(0);
        ASSERT_TRUE(down && up);
        // FindButton goes by number, so the masks are checked here; otherwise a changed button
        // order would surface as puzzling cursor moves.
        ASSERT_EQ(down->mask, KEY_DOWN);
        ASSERT_EQ(up->mask, KEY_UP);
        downX = down->x, downY = down->y, upX = up->x, upY = up->y;
    }
    // A built menu of `items` texts "0", "1", ... with `rows` visible rows.
    static void Fill(ListMenu& menu, int items, int rows) {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(menu.Create(LIST_MENU_LIST, false, 8, rows, items, false));
        for (int i = 0; i < items; ++i) {
            // Keys start at 1, so item 4 has key 5 and no item looks free.
            menu.SetItem(i, std::to_string(i).c_str(), i + 1);
        }
    }
    bool Step(ListMenu& menu) {
        // The frame comes first, so that Update sees the pad's new state. The result is true when
        // the cursor moved.
        Frame();
        return menu.Update(g_touchPad);
    }
    float downX = 0, downY = 0, upX = 0, upY = 0;
};

TEST_F(MenuCursorTest, TheCursorWrapsAndTheWindowSlides) {
    ListMenu menu;
    Fill(menu, 5, 3);
    menu.SelectItem(4);
    // With 5 items and 3 rows the last window starts at 5 - 3 = 2.
    EXPECT_EQ(menu.GetTop(), 2);
    g_pointerList->Press(downX, downY);
    EXPECT_TRUE(Step(menu));
    EXPECT_EQ(menu.GetCursor(), 0);
    EXPECT_EQ(menu.GetTop(), 0);
    // The window jumps at once, and the scroll offset of one 20-pixel row hides the jump. Each
    // later call takes 4 off, so it is gone after 20 / 4 = 5 calls; a move up starts at +20
    // instead.
    EXPECT_EQ(menu.GetScroll(), -20.0f);
    EXPECT_TRUE(menu.IsScrolling());
    EXPECT_STREQ(menu.TextAt(menu.GetTop()), "0");
    EXPECT_EQ(menu.GetLine(0)->CodeAt(0), '0') << "the lines show the new window at once";
    g_pointerList->Release(downX, downY);
    const float slide[] = {-16, -12, -8, -4, 0};
    for (float s : slide) {
        EXPECT_FALSE(Step(menu));
        EXPECT_EQ(menu.GetScroll(), s);
    }
    EXPECT_FALSE(menu.IsScrolling()) << "the slide ends after 5 calls";

    g_pointerList->Press(upX, upY);
    EXPECT_TRUE(Step(menu));
    EXPECT_EQ(menu.GetCursor(), 4);
    EXPECT_EQ(menu.GetTop(), 2);
    EXPECT_EQ(menu.GetScroll(), 20.0f);
    EXPECT_EQ(menu.SelectedKey(), 5);
    g_pointerList->Release(upX, upY);
}

TEST_F(MenuCursorTest, HeldDownRepeatsAfter20FramesThenEvery4AlsoWhileScrolling) {
    ListMenu menu;
    Fill(menu, 10, 3);
    menu.SelectItem(0);
    g_pointerList->Press(downX, downY);
    std::vector<int> moves;
    // The first repeat comes at 1 + 20 = 21, the next at 25. That move slides the window during
    // calls 26 to 30, which hold back the repeat due at 29, so the next moves are at 31, 37 and
    // 43, 6 frames apart.
    for (int frame = 1; frame <= 45; ++frame) {
        if (Step(menu)) {
            moves.push_back(frame);
        }
    }
    g_pointerList->Release(downX, downY);
    // Moves 1 and 2 stay in the window; from the third on, each starts a 5-frame slide.
    EXPECT_EQ(moves, (std::vector<int>{1, 21, 25, 31, 37, 43}));
    EXPECT_EQ(menu.GetCursor(), 6);
}

TEST_F(MenuCursorTest, ADecodedRowChangesOnlyWithTheItems) {
    char text[4] = "abc";
    ListMenu menu;
    ASSERT_TRUE(menu.CreateFixed(LIST_MENU_STATIC, true, 16, 2, false));
    menu.SetItem(0, text, 0);
    // Update reports no move for a static menu, but it still decodes the row that SetItem changed.
    EXPECT_FALSE(menu.Update(g_touchPad));
    EXPECT_EQ(menu.GetLine(0)->CodeAt(0), 'a');
    text[0] = 'x'; // behind the menu's back: the row is not decoded again
    menu.Update(g_touchPad);
    EXPECT_EQ(menu.GetLine(0)->CodeAt(0), 'a');
    // Setting the item again marks the row for decoding, even with the same pointer; the next
    // Update carries it out.
    menu.SetItem(0, text, 0);
    menu.Update(g_touchPad);
    EXPECT_EQ(menu.GetLine(0)->CodeAt(0), 'x');
}

class MenuDrawTest : public HeadlessTest {
protected:
    QueueDraw draw;
};

TEST_F(MenuDrawTest, AnInactiveMenuDrawsOnlyItsFrame) {
    ListMenu menu;
    // The last argument asks for the frame: the menus made with false below queue no border
    // strips.
    ASSERT_TRUE(menu.Create(LIST_MENU_LIST, false, 5, 3, 3, true));
    menu.SetItem(0, "Buy", 1);
    menu.Draw(40, 100);
    EXPECT_EQ(QueueDraw::Rects(), 1);
    const RectItem& body = g_draw->GetRectList(0)->GetItems()[0];
    // The frame reaches 8 pixels past the menu at the sides and 4 at the top and bottom: 40 - 8 =
    // 32 and 100 - 4 = 96.
    EXPECT_EQ(body.left, 32);
    EXPECT_EQ(body.top, 96);
    EXPECT_EQ(body.right, 40 + menu.GetWidth() + 8);
    EXPECT_EQ(body.bottom, 100 + menu.GetHeight() + 4);
    EXPECT_EQ(QueueDraw::Sprites(), 4) << "the four border strips and nothing else";

    // Draw adds to the queues, so the first drawing would otherwise be counted again.
    g_draw->ClearQueues();
    menu.SelectItem(0);
    menu.Draw(40, 100);
    // Four border strips, the cursor, then the three glyphs of "Buy"; the indexes below follow
    // this order.
    ASSERT_EQ(QueueDraw::Sprites(), 4 + 1 + 3);
    const TexItem& cursor = QueueDraw::Sprite(4);
    EXPECT_EQ(cursor.x, 40.0f);
    EXPECT_EQ(cursor.y, 100.0f);
    EXPECT_EQ(cursor.left, 240);
    EXPECT_EQ(QueueDraw::Sprite(5).x, 56.0f) << "the text starts 16 pixels right of the cursor";
}

TEST_F(MenuDrawTest, ArrowsShowTheHiddenRowsAndTheGridCursorSitsOnItsColumn) {
    ListMenu menu;
    ASSERT_TRUE(menu.Create(LIST_MENU_LIST, false, 5, 2, 5, false));
    for (int i = 0; i < 5; ++i) {
        // Empty texts queue no glyphs, which leaves the cursor as sprite 0 and the two arrows
        // after it.
        menu.SetItem(i, "", i + 1);
    }
    menu.SelectItem(2); // rows 1 and 2 shown: both arrows
    menu.Draw(0, 50);
    ASSERT_EQ(QueueDraw::Sprites(), 3);
    EXPECT_EQ(QueueDraw::Sprite(1).top, 96) << "up arrow";
    EXPECT_EQ(QueueDraw::Sprite(1).y, 48.0f);
    EXPECT_EQ(QueueDraw::Sprite(2).top, 104) << "down arrow";
    // Measured from the end of the two 20-pixel rows: 50 + 40 - 7 - 2 = 81.
    EXPECT_EQ(QueueDraw::Sprite(2).y, 50.0f + 40 - 7 - 2);

    ListMenu grid;
    ASSERT_TRUE(grid.Create(LIST_MENU_GRID, false, 3, 1, 1, false));
    // 3 * 9 - 1 = 26, without the 16 pixels a list adds.
    EXPECT_EQ(grid.GetWidth(), 26) << "no room for a list cursor";
    grid.SetItem(0, "ab", 1);
    grid.SetCursorShown(true);
    // A hit moves the cursor to the glyph's column, so drawing puts it at 1 * 9 = 9.
    EXPECT_TRUE(grid.FindGlyph('b'));
    EXPECT_EQ(grid.GetCursorColumn(), 1);
    g_draw->ClearQueues();
    grid.Draw(0, 0);
    EXPECT_EQ(QueueDraw::Sprite(0).x, 9.0f);
    EXPECT_EQ(QueueDraw::Sprite(0).left, 224);
    EXPECT_FALSE(grid.FindGlyph('z'));
}

TEST_F(MenuDrawTest, CountsAboveTheCapacityAreCut) {
    ListMenu menu;
    ASSERT_TRUE(menu.Create(LIST_MENU_LIST, false, 4, 2, 3, false));
    EXPECT_EQ(menu.Capacity(), 3);
    // False says that the count was cut, not that the call did nothing: the menu then has 3 items.
    EXPECT_FALSE(menu.SetCount(4));
    EXPECT_EQ(menu.GetItemCount(), 3);
    EXPECT_TRUE(menu.SetCount(2));
    EXPECT_EQ(menu.GetItemCount(), 2);
    menu.SetItem(0, "a very long text", 1);
    // Create gives 2 bytes a column here, 4 * 2 + 1 = 9, where a menu file gives 4.
    EXPECT_STREQ(menu.TextAt(0), "a very l") << "cut to itemBytes - 1 = 8 bytes";
    // Just entry 0 has been given a key, so the search for key 0 finds a free entry behind it.
    EXPECT_TRUE(menu.ContainsKey(0));
    EXPECT_FALSE(menu.IsFull());
}

} // namespace

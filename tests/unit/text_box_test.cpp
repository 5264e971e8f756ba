// The message window, the face box and the item box: layout codes, glyphs going in, scrolling, drawing.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "game/text_box.h"
#include "support/test_env.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks the three boxes by what they put into the shared drawing object: sprites queued on
// texture 5 and frame rectangles in list 0. Text takes two steps: PutChar decodes one character
// and holds it as pending, then Update commits it to the current row or moves a scroll on. Draw
// turns a position code into window places and queues the pictures, so the queues are cleared
// before a drawing is counted. Since the boxes draw through a global, it is set up before each
// case and deleted after it.
class TextBoxTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_screenWidths[0] = g_screenWidths[1] = g_screenWidths[2] = 320;
        g_draw = new QvDraw(10, 3);
        g_draw->CreateTexture(5, 4095, 320, 240);
        g_draw->SetGrid(5, 8, 12);
        g_draw->SetFont(5, 8, 5);
        g_draw->CreateRectList(0, 10, 0, 0, 0, 255);
    }
    void TearDown() override {
        delete g_draw;
        g_draw = nullptr;
        g_screenWidths[0] = g_screenWidths[1] = g_screenWidths[2] = 320;
        HeadlessTest::TearDown();
    }
    static int Sprites() { return g_draw->GetQueuedCount(5); }
    static const TexItem& Sprite(int i) { return g_draw->GetTexture(5)->GetItems()[i]; }
    static int Rects() { return g_draw->GetRectCount(0); }
    static const RectItem& Rect(int i) { return g_draw->GetRectList(0)->GetItems()[i]; }

    // Puts the text in glyph by glyph as the event reader does, one Update per character.
    static void Type(TextBox& box, const std::string& text) {
        size_t pos = 0;
        while (pos < text.size()) {
            // PutChar returns the bytes it took, or 0 while an earlier glyph still waits; the same
            // character is then offered again after the Update. The text must hold no zero byte,
            // because PutChar takes nothing there and the loop would not advance.
            const int n = box.PutChar(text.data() + pos, (int)(text.size() - pos), false);
            pos += (size_t)n;
            box.Update();
        }
        box.Update();
    }
};

TEST_F(TextBoxTest, NinePlacesForEachBoxFramedOrNotAndInWidescreen) {
    // One horizontal value (1, 2 or 4) and one vertical value (8, 16 or 32) add up to a place; 64
    // or 128 is then added for the frame. The pairs are the top-left corners of the windows on a
    // screen 320 wide.
    struct Place {
        int h, v;
        int text[2], face[2], item[2];
    };
    const Place places[] = {
        {1, 8, {13, 44}, {248, 44}, {130, 126}},   {1, 16, {13, 90}, {248, 90}, {130, 26}},
        {1, 32, {13, 172}, {248, 172}, {130, 90}}, {2, 8, {44, 44}, {72, 108}, {188, 108}},
        {2, 16, {44, 90}, {72, 154}, {188, 154}},  {2, 32, {44, 172}, {72, 108}, {188, 108}},
        {4, 8, {76, 44}, {12, 44}, {130, 126}},    {4, 16, {76, 90}, {12, 90}, {130, 26}},
        {4, 32, {76, 172}, {12, 172}, {130, 90}},
    };
    TextBox text(24, 3);
    text.SetOpen(true);
    FaceBox face(FACE_NAME_COUNT, g_faceNames, FRect{});
    ItemBox item(ITEM_ICON_NAME_COUNT, g_itemIconNames, FRect{});
    ASSERT_TRUE(face.SelectByName("Pinky"));
    ASSERT_TRUE(item.SelectByName("Magnet", false));
    for (int width : {320, 480}) {
        g_screenWidths[1] = width;
        // A wider screen moves the boxes by half of the extra width: at 480 the shift is 80, so
        // the text window at 13 goes to 93. Heights do not change.
        const int shift = (width - 320) / 2;
        for (const Place& p : places) {
            for (int frame : {64, 128}) {
                const uint8_t code = (uint8_t)(p.h + p.v + frame);
                SCOPED_TRACE(std::to_string(code) + " at width " + std::to_string(width));
                g_draw->ClearQueues();
                ASSERT_TRUE(text.Draw(code));
                ASSERT_TRUE(face.Draw(code));
                ASSERT_TRUE(item.Draw(code));
                // Text starts 8 pixels right of and 4 below the corner of its window. These values
                // are those of the last Draw, so they are read after it.
                EXPECT_EQ(text.GetTextX(), p.text[0] + shift + 8);
                EXPECT_EQ(text.GetTextY(), p.text[1] + 4);
                // The pictures are centred on their windows: face 48 x 48, item 40 x 40.
                ASSERT_EQ(Sprites(), frame == 128 ? 14 : 2);
                // A framed box queues four strips. Text strips take 0 to 3, face strips 4 to 7
                // with the picture at 8, item strips 9 to 12 with the picture at 13. Without
                // frames only the two pictures are queued.
                const TexItem& facePicture = Sprite(frame == 128 ? 8 : 0);
                const TexItem& itemPicture = Sprite(frame == 128 ? 13 : 1);
                EXPECT_EQ(facePicture.x, p.face[0] + shift + 6.0f);
                EXPECT_EQ(facePicture.y, p.face[1] + 6.0f);
                EXPECT_EQ(facePicture.left, 512 + 48 * 3);
                EXPECT_EQ(itemPicture.x, p.item[0] + shift + 10.0f);
                EXPECT_EQ(itemPicture.y, p.item[1] + 10.0f);
                EXPECT_EQ(itemPicture.left, 256 + 40 * 2);
                EXPECT_EQ(itemPicture.top, 40);
                EXPECT_EQ(face.GetCentreX(), p.face[0] + 30.0f) << "the centre is kept without the shift";
                if (frame == 64) {
                    EXPECT_EQ(Rects(), 0);
                    continue;
                }
                ASSERT_EQ(Rects(), 3);
                // The text window is 231 x 60 and the other two are 60 x 60. The rectangles stand
                // in the order of the Draw calls: text, face, item.
                const int boxes[3][4] = {
                    {p.text[0] + shift, p.text[1], p.text[0] + shift + 231, p.text[1] + 60},
                    {p.face[0] + shift, p.face[1], p.face[0] + shift + 60, p.face[1] + 60},
                    {p.item[0] + shift, p.item[1], p.item[0] + shift + 60, p.item[1] + 60}};
                for (int b = 0; b < 3; ++b) {
                    EXPECT_EQ(Rect(b).left, boxes[b][0]) << b;
                    EXPECT_EQ(Rect(b).top, boxes[b][1]) << b;
                    EXPECT_EQ(Rect(b).right, boxes[b][2]) << b;
                    EXPECT_EQ(Rect(b).bottom, boxes[b][3]) << b;
                }
            }
        }
    }
}

TEST_F(TextBoxTest, CodesWithoutAPlaceDrawNothing) {
    TextBox text(24, 3);
    text.SetOpen(true);
    FaceBox face(FACE_NAME_COUNT, g_faceNames, FRect{});
    ItemBox item(ITEM_ICON_NAME_COUNT, g_itemIconNames, FRect{});
    // Both boxes get a picture first, so that an empty queue below is due to the code and not to a
    // missing selection.
    face.SelectByNumber(1);
    item.SelectByNumber(1, false);
    // 255 hides all three; a code without a single horizontal or vertical value has no place.
    for (int code : {255, 0, 128 + 32, 128 + 3 + 32, 128 + 1, 128 + 1 + 24, 64 + 7 + 56}) {
        SCOPED_TRACE(code);
        g_draw->ClearQueues();
        // Code 255 is accepted and hides the box, so Draw returns true with nothing queued. A true
        // result therefore does not mean that something was drawn, whereas a code without a place
        // returns false.
        const bool hidden = code == 255;
        EXPECT_EQ(text.Draw((uint8_t)code), hidden);
        EXPECT_EQ(face.Draw((uint8_t)code), hidden);
        EXPECT_EQ(item.Draw((uint8_t)code), hidden);
        EXPECT_EQ(Sprites(), 0);
        EXPECT_EQ(Rects(), 0);
    }
    // A code without a frame value is framed.
    g_draw->ClearQueues();
    EXPECT_TRUE(text.Draw(4 + 32));
    EXPECT_EQ(Rects(), 1);
    text.SetOpen(false);
    EXPECT_FALSE(text.Draw(TEXT_BOX_DEFAULT_CODE));
}

TEST_F(TextBoxTest, PositionWordsMakeTheCode) {
    // Left is 4, Bottom 32 and framed 128, which makes 164, the code taken apart again below.
    EXPECT_EQ(TextBox::PositionCode("Left", "Bottom", true), TEXT_BOX_DEFAULT_CODE);
    EXPECT_EQ(TextBox::PositionCode("Right", "Top", false), 1 + 8 + 64);
    EXPECT_EQ(TextBox::PositionCode("Center", "Middle", true), 2 + 16 + 128);
    EXPECT_EQ(TextBox::PositionCode("left", "Bottom", true), -1) << "byte-exact";
    EXPECT_EQ(TextBox::PositionCode("Left", "Below", true), -1);
    EXPECT_EQ(TextBox::PositionCode(nullptr, "Top", true), -1);
    // The first argument picks the group: 1 for the horizontal value, 2 for the vertical value, 3
    // for the frame value.
    EXPECT_EQ(TextBox::DecodePosition(1, 164), 4);
    EXPECT_EQ(TextBox::DecodePosition(2, 164), 32);
    EXPECT_EQ(TextBox::DecodePosition(3, 164), 128);
}

TEST_F(TextBoxTest, ARowTakes36GlyphsAndThe37thIsLost) {
    TextBox box(24, 3);
    EXPECT_EQ(box.GetRowGlyphs(), 36);
    // The size fits 36 glyphs of 5 pixels with a gap of 1 between them, 36 * 6 - 1 = 215, and
    // three rows 20 apart with the last one 12 high, 2 * 20 + 12 = 52.
    EXPECT_EQ(box.GetWidth(), 215);
    EXPECT_EQ(box.GetHeight(), 52);
    EXPECT_TRUE(box.IsEmpty());
    std::string text(36, 'a');
    text += "bc";
    // Typing opens the box by itself. The 37th glyph finds the row full: it causes the move to row
    // 1 and is dropped, so the row below begins with the 38th.
    Type(box, text);
    EXPECT_TRUE(box.IsOpen());
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.GetLine(0)->GetLength(), 36);
    EXPECT_EQ(box.GetCurrentRow(), 1);
    ASSERT_EQ(box.GetLine(1)->GetLength(), 1);
    EXPECT_EQ(box.GetLine(1)->CodeAt(0), 'c') << "b met the full row";
}

TEST_F(TextBoxTest, AGlyphWaitsForTheFrameUnlessImmediate) {
    TextBox box(24, 3);
    const char text[] = "xy";
    EXPECT_EQ(box.PutChar(text, 2, false), 1);
    EXPECT_EQ(box.GetPending(), 'x');
    EXPECT_EQ(box.PutChar(text + 1, 1, false), 0) << "the caller tries again next frame";
    EXPECT_EQ(box.GetLine(0)->GetLength(), 0);
    // An immediate put commits the waiting glyph first and then its own, both without an Update.
    // That is why the row holds two glyphs and nothing is pending.
    EXPECT_EQ(box.PutChar(text + 1, 1, true), 1);
    EXPECT_EQ(box.GetPending(), 0);
    EXPECT_EQ(box.GetLine(0)->GetLength(), 2);
    // No bytes, a null pointer and a zero byte at the start all take 0, the same answer as for a
    // glyph still waiting. The caller has to end its text by its own count.
    EXPECT_EQ(box.PutChar(text, 0, false), 0);
    EXPECT_EQ(box.PutChar(nullptr, 4, false), 0);
    EXPECT_EQ(box.PutChar("", 4, false), 0);

    box.Reset();
    EXPECT_TRUE(box.IsOpen()) << "a reset keeps the box open";
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.GetLine(0)->GetLength(), 0);
}

TEST_F(TextBoxTest, TheFourthRowScrollsUpOverFiveFramesWithoutCommitOrWaitCursor) {
    TextBox box(24, 3);
    box.SetWaitCursor(true);
    box.SetOpen(true);
    for (const char* row : {"one", "two", "three"}) {
        Type(box, row);
        // The last glyph of the row has been committed by the Update calls inside Type, so the
        // line break cannot overtake it. The third break finds no row left and only marks the box
        // as full.
        box.NewLine();
    }
    EXPECT_TRUE(box.IsFull());
    EXPECT_EQ(box.GetCurrentRow(), 2);
    const char next[] = "f";
    // A glyph is accepted even while the box is full; it stays pending until the scroll has
    // finished.
    ASSERT_EQ(box.PutChar(next, 1, false), 1);
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        if (frame < 5) {
            box.Update();
            // Each Update moves the rows by 4 pixels, so five of them cover the row distance of
            // 20.
            EXPECT_EQ(box.GetScroll(), -4.0f * (float)frame);
            EXPECT_TRUE(box.IsFull());
            EXPECT_EQ(box.GetPending(), 'f') << "nothing is committed while scrolling";
            g_draw->ClearQueues();
            box.Draw(TEXT_BOX_DEFAULT_CODE);
            EXPECT_EQ(Sprites(), 4 + 3 + 3 + 5) << "frame strips and text, no wait cursor";
            EXPECT_EQ(Sprite(4).y, 176.0f - 4.0f * (float)frame) << "the rows slide up";
        } else {
            box.Update();
        }
    }
    // The fifth Update finishes the scroll: the rows move up by one place, the offset returns to 0
    // and the last row is empty. The length 5 of row 1 identifies "three", as two of the rows
    // begin with a t.
    EXPECT_FALSE(box.IsFull());
    EXPECT_EQ(box.GetScroll(), 0.0f);
    EXPECT_EQ(box.GetCurrentRow(), 2);
    EXPECT_EQ(box.GetLine(0)->CodeAt(0), 't');
    EXPECT_EQ(box.GetLine(1)->GetLength(), 5);
    EXPECT_EQ(box.GetLine(2)->GetLength(), 0);
    // Ending the scroll and committing a glyph take separate frames, so the waiting letter arrives
    // only with this sixth Update.
    box.Update();
    EXPECT_EQ(box.GetLine(2)->CodeAt(0), 'f');

    g_draw->ClearQueues();
    box.Draw(TEXT_BOX_DEFAULT_CODE);
    // Four frame strips, then 3, 5 and 1 glyphs for the three rows, and the wait cursor, which is
    // queued last.
    ASSERT_EQ(Sprites(), 4 + 3 + 5 + 1 + 1);
    const TexItem& cursor = Sprite(Sprites() - 1);
    EXPECT_EQ(cursor.left, 224);
    // After "f" (advance 5 + 1) at 84: x 90 + 4, centred on 8 pixels; row 2 at 176 + 40 + 6, 12 high.
    EXPECT_EQ(cursor.x, 90.0f);
    EXPECT_EQ(cursor.y, 216.0f);
}

TEST_F(TextBoxTest, ShakeAndWaveMarkTheGlyphsPutInWhileOn) {
    TextBox box(24, 3);
    box.SetShake(true);
    Type(box, "a");
    // The mark belongs to the glyph, not to the box: turning shake off leaves the committed "a"
    // shaking and affects only what follows.
    box.SetShake(false);
    Type(box, "b");
    box.SetWave(true);
    Type(box, "c");
    const GlyphLine* line = box.GetLine(0);
    EXPECT_TRUE(line->ShakeAt(0));
    EXPECT_FALSE(line->ShakeAt(1));
    EXPECT_TRUE(line->WaveAt(2));
    EXPECT_FALSE(line->WaveAt(1));
}

// The character at the end of the bytes left is decoded from those bytes only. The buffers are exactly
// sized heap blocks, so a read past them is caught by the address sanitizer.
TEST_F(TextBoxTest, ACharacterCutByTheEndDecodesAs127OfOneByte) {
    struct Case {
        int encoding;
        std::string bytes;
        int taken;
        uint16_t code;
    };
    // Encoding 1 reads UTF-8 and yields the code point: E3 81 82 gives 0x3042. Encoding 0 reads
    // Shift-JIS and keeps a two-byte character as its raw code, while the single byte B1 becomes
    // the half-width code 0xFF71. A cut or invalid sequence takes just one byte, so the bytes
    // after it are decoded on their own next time.
    const Case cases[] = {
        {1, "\xE3\x81\x82", 3, 0x3042}, // whole
        {1, "\xE3\x81", 1, 127},        // cut after two of three bytes
        {1, "\xE3", 1, 127},
        {1, "\xF0\x9F\x98", 1, 127},     // three of four
        {1, "\xF0\x9F\x98\x80", 4, 127}, // beyond the plane: 127, all four bytes
        {0, "\x82\xA0", 2, 0x82A0},
        {0, "\x82", 1, 127},     // a lead byte alone
        {0, "\x82\x7F", 1, 127}, // an invalid pair
        {0, "\xB1", 1, 0xFF71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TextBox box(24, 3);
        box.SetEncoding(c.encoding);
        // The block has no terminator and ends with the last byte; the string's own buffer has a
        // zero behind it and would hide a read past the end.
        auto buffer = std::make_unique<char[]>(c.bytes.size());
        std::memcpy(buffer.get(), c.bytes.data(), c.bytes.size());
        EXPECT_EQ(box.PutChar(buffer.get(), (int)c.bytes.size(), false), c.taken);
        EXPECT_EQ(box.GetPending(), c.code);
    }
}

TEST_F(TextBoxTest, FacesSelectByNameOrNumber) {
    FaceBox face(FACE_NAME_COUNT, g_faceNames, FRect{});
    EXPECT_FALSE(face.Draw(TEXT_BOX_DEFAULT_CODE)) << "none selected";
    EXPECT_TRUE(face.SelectByName("Houbou"));
    EXPECT_EQ(face.GetSelected(), 8);
    EXPECT_FALSE(face.SelectByName("Nobody"));
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-face:Nobody");
    EXPECT_EQ(face.GetSelected(), 8) << "the face stays";
    // An empty name selects 0 and a null name -1. Both calls succeed, but neither leaves a face to
    // draw.
    EXPECT_TRUE(face.SelectByName(""));
    EXPECT_EQ(face.GetSelected(), 0);
    EXPECT_TRUE(face.SelectByName(nullptr));
    EXPECT_EQ(face.GetSelected(), -1);
    // Selection by number is not limited to the name table, so a picture without a name can still
    // be shown.
    EXPECT_TRUE(face.SelectByNumber(9));
    g_draw->ClearQueues();
    EXPECT_TRUE(face.Draw(TEXT_BOX_DEFAULT_CODE));
    EXPECT_EQ(Sprite(4).left, 512 + 48 * 9) << "cell 9, beyond the names";
    EXPECT_TRUE(face.SelectByNumber(0));
    EXPECT_FALSE(face.Draw(TEXT_BOX_DEFAULT_CODE));
}

TEST_F(TextBoxTest, AnItemPictureDropsInOnePixelAFrame) {
    ItemBox item(ITEM_ICON_NAME_COUNT, g_itemIconNames, FRect{});
    ASSERT_TRUE(item.SelectByName("Pendant", true));
    EXPECT_EQ(item.GetSelected(), 7);
    for (int frame = 0; frame <= 17; ++frame) {
        SCOPED_TRACE(frame);
        g_draw->ClearQueues();
        item.Draw(64 + 4 + 32); // item at (130, 90), frameless
        ASSERT_EQ(Sprites(), 1);
        // The offset starts at 16 and shrinks by one per Update: y is 116 on the first drawing,
        // 101 on the sixteenth and 100 from then on. The last round checks that it stops at 0.
        EXPECT_EQ(Sprite(0).y, 100.0f + (float)(frame < 16 ? 16 - frame : 0));
        // Number 7 lies in column 1 of row 1, both counted from 0, on a sheet of 40-pixel cells
        // with six to a row.
        EXPECT_EQ(Sprite(0).left, 256 + 40);
        EXPECT_EQ(Sprite(0).top, 40);
        item.Update();
    }
    ASSERT_TRUE(item.SelectByName("Coins", false));
    EXPECT_EQ(item.GetDropIn(), 0.0f);
    // An unknown name reports an error and keeps the current picture, here number 0.
    EXPECT_FALSE(item.SelectByName("Sword", true));
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-item:Sword");
    EXPECT_EQ(item.GetSelected(), 0);
    // Clearing the error text makes sure that the next message comes from the next call.
    g_errorInfo->Reset();
    // By number, 0 is an error and also drops the picture, although the name "Coins" selects that
    // same 0.
    EXPECT_FALSE(item.SelectByNumber(0, true));
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-item:0");
    EXPECT_EQ(item.GetSelected(), -1) << "0 also clears the picture";
    // For items an empty name means no picture, -1, where the face box turns it into 0.
    EXPECT_TRUE(item.SelectByName("", true));
    EXPECT_EQ(item.GetSelected(), -1);
}

} // namespace

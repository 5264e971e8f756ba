// Screen layouts and view modes, sprite queues and rectangle lists.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/screen.h"
#include "engine/sprite_queue.h"
#include "engine/surface.h"
#include "support/draw_env.h"

#include <gtest/gtest.h>

namespace {

// Pixel() and CountOf() compare in the same 0xRRGGBB order. WriteSolidPicture gets RED as the fill
// and MAGENTA as the key colour, which shows up as one undrawn pixel in the picture's top left
// corner.
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t MAGENTA = 0xFF00FF;

class ScreenTest : public DrawingTest {};

// The 320 wide game view is centred in the 480 wide turned buffer: (480 - 320) / 2 = 80, so it
// spans columns 80 to 399 and each drawn x is moved by 80.
TEST_F(ScreenTest, TurnedLayoutOffsetsAndClipsTheView) {
    Screen_SetOrientation(1);
    EXPECT_EQ(BufferWidth(), 480);
    EXPECT_EQ(BufferHeight(), 320);
    Screen_SetViewMode(SCREEN_VIEW_TURNED_GAME);
    EXPECT_EQ(g_viewRect.rect.left, 80);
    EXPECT_EQ(g_viewRect.rect.right, 400);
    EXPECT_EQ(g_viewRect.offsetX, 80);

    WriteSolidPicture("s", 16, 16, RED, MAGENTA);
    ASSERT_EQ(Surface_LoadBmp(2, "img", "s"), 2);
    Tex tex(4);
    ASSERT_TRUE(tex.Load(2, "img", "s", true));
    tex.PushCell(0, 0, 0, 0); // cell size 0: an empty source, nothing drawn
    // PushRect takes the centre, so this 16 x 16 picture starts at 8 - 8 = 0 in the view and at
    // column 80 in the buffer. The next one starts at 318 - 8 + 80 = 390 and would end at 406, but
    // the view's right edge at 400 leaves 10 columns.
    tex.PushRect(8, 8, FRect{0, 0, 16, 16});
    tex.PushRect(318, 40, FRect{0, 0, 16, 16});
    tex.Draw();
    EXPECT_EQ(Pixel(80, 0), 0u); // the key pixel
    EXPECT_EQ(Pixel(81, 0), RED);
    EXPECT_EQ(Pixel(95, 15), RED);
    EXPECT_EQ(Pixel(79, 5), 0u);
    int32_t count = 0;
    // The scan runs on to the buffer's edge, so columns drawn past the view would raise the count.
    // Row 40 is the picture's ninth row, clear of the key pixel.
    for (int x = 380; x < 480; ++x) {
        count += Pixel(x, 40) == RED;
    }
    EXPECT_EQ(count, 10);
    EXPECT_EQ(Pixel(399, 40), RED);
    EXPECT_EQ(Pixel(400, 40), 0u);
}

TEST_F(ScreenTest, ATextureWhosePictureFailedDrawsNothing) {
    // Slot 0 is the scratch surface (the loading picture): never drawn from by a texture.
    ASSERT_TRUE(Surface_MakeSlot(16, 16, 0, false));
    // Red in slot 0 gives a wrong fallback away: a failed texture that drew from that slot would
    // leave red pixels in the buffer.
    Surface_FillSlot(nullptr, RED, 0);
    Tex tex(4);
    EXPECT_FALSE(tex.Load(3, "img", "missing", false));
    tex.PushRect(8, 8, FRect{0, 0, 16, 16});
    tex.Draw();
    EXPECT_EQ(CountOf(RED), 0);

    WriteSolidPicture("s", 16, 16, RED, MAGENTA);
    ASSERT_TRUE(tex.Load(3, "img", "s", false));
    EXPECT_FALSE(tex.Load(3, "img", "missing", false)) << "a picture that replaced a good one failed";
    tex.Draw();
    EXPECT_EQ(CountOf(RED), 0);
}

// With a game view as wide as the turned buffer there is nothing left to centre, so the offset
// drops from 80 to 0.
TEST_F(ScreenTest, TurnedWidescreenHasNoOffset) {
    Screen_Create(480, 480, 480, 240);
    Screen_SetOrientation(1);
    Screen_SetViewMode(SCREEN_VIEW_TURNED_GAME);
    EXPECT_EQ(g_viewRect.offsetX, 0);
    EXPECT_EQ(g_viewRect.rect.right, 480);
    Screen_SetViewMode(SCREEN_VIEW_TURNED_PAD);
    EXPECT_EQ(g_viewRect.rect.bottom, 480);
}

TEST_F(ScreenTest, ClearTruncatesEachComponent) {
    Screen_Clear(1, 1, 1);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
    // 0.5 * 255 is 127.5, which is cut to 127 (0x7F); rounding would give 0x80.
    Screen_Clear(0.5f, 0, 0);
    EXPECT_EQ(Pixel(319, 479), 0x7F0000u);
}

// The turn drops the magnification of 3, so the buffer is 480 x 320 and not 1440 x 960, and the
// window's outer size has to equal it.
TEST_F(ScreenTest, OrientationRebuildsAtMagnificationOneAndTheWindowTakesTheBufferSize) {
    Surface_SetMagnification(3);
    Screen_SetOrientation(1);
    EXPECT_EQ(g_surfaceMagnification, 1);
    EXPECT_EQ(BufferWidth(), 480);
    PlatRect r;
    Plat_GetWindowRect(g_hwnd, &r);
    EXPECT_EQ(r.right - r.left, 480);
    EXPECT_EQ(r.bottom - r.top, 320);
    EXPECT_TRUE(Plat_IsWindowVisible(g_hwnd));
}

TEST_F(ScreenTest, MagnificationAppliedAgainAfterATurnMatchesPicturesAndBuffer) {
    WriteSolidPicture("s", 4, 4, RED, MAGENTA);
    Surface_SetMagnification(2);
    ASSERT_EQ(Surface_LoadBmp(2, "img", "s"), 2);
    Screen_SetOrientation(1);
    // The turn went back to magnification 1, so the factor has to be applied again afterwards. It
    // must reach the buffer (480 x 320 becomes 960 x 640), the window and the pictures already
    // loaded (4 becomes 8 wide) alike.
    Screen_ApplyMagnification(2);
    EXPECT_EQ(BufferWidth(), 960);
    EXPECT_EQ(Plat_SurfaceWidth(Surface_SlotSurface(2)), 8);
    PlatRect r;
    Plat_GetWindowRect(g_hwnd, &r);
    EXPECT_EQ(r.right - r.left, 960);
    EXPECT_EQ(r.bottom - r.top, 640);
}

class QueueTest : public DrawingTest {};

TEST_F(QueueTest, AFullQueueRefusesAndNamesThePicture) {
    WriteSolidPicture("pic", 2, 2, RED, MAGENTA);
    Tex tex(16);
    ASSERT_TRUE(tex.Load(2, "img", "pic", true));
    for (int i = 0; i < 16; ++i) {
        // The centres 1, 5, 9 and so on put the 2 x 2 pictures at columns 0, 4, 8, so none
        // overlap. Each shows 3 pixels, its fourth being the key pixel, which makes 16 * 3 in all.
        ASSERT_TRUE(tex.PushRect((float)(i * 4 + 1), 1, FRect{0, 0, 2, 2}));
    }
    EXPECT_FALSE(tex.PushRect(200, 1, FRect{0, 0, 2, 2}));
    EXPECT_STREQ(g_errorInfo->GetText(), "over tex rc:pic");
    tex.Draw();
    EXPECT_EQ(CountOf(RED), 16 * 3);
    EXPECT_EQ(Pixel(200, 1), 0u);
    // Drawing leaves the requests in the queue; only Clear() empties it here, so a caller that
    // skips it would run into the limit.
    EXPECT_EQ(tex.GetCount(), 16);
    tex.Clear();
    EXPECT_EQ(tex.GetCount(), 0);
}

TEST_F(QueueTest, GridQueuesReportTheirOwnOverflow) {
    Tex tex(1);
    tex.SetCellSize(8, 12);
    ASSERT_TRUE(tex.PushCell(0, 0, 1, 1));
    EXPECT_FALSE(tex.PushCellOffset(0, 0, 1, 1, 0, 0));
    EXPECT_STREQ(g_errorInfo->GetText(), "over rc tex grid offset");
    // The reset makes sure the next check reads the text of the PushCell overflow and not the one
    // left by PushCellOffset.
    g_errorInfo->Reset();
    EXPECT_FALSE(tex.PushCell(0, 0, 1, 1));
    EXPECT_STREQ(g_errorInfo->GetText(), "over rc tex grid");
}

TEST_F(QueueTest, LoadKeepsTheNameAndAFailedLoadForgetsIt) {
    WriteSolidPicture("pic", 2, 2, RED, MAGENTA);
    Tex tex(4);
    tex.SetCellSize(8, 12);
    EXPECT_EQ(tex.GetName(), nullptr);
    ASSERT_TRUE(tex.Load(2, "img", "pic", true));
    EXPECT_STREQ(tex.GetName(), "pic");
    PlatSurface* before = Surface_SlotSurface(2);
    tex.SetOffset(5, 5);
    tex.SetCellSize(16, 16);
    // Loading the name the texture already has succeeds and keeps the same surface in the slot,
    // even after the offset and cell size have changed.
    EXPECT_TRUE(tex.Load(2, "img", "pic", true));
    EXPECT_EQ(Surface_SlotSurface(2), before);

    // The failed load also drops the earlier name "pic". Since "later" is not remembered either,
    // asking for it again once the picture exists really loads it into slot 3.
    EXPECT_FALSE(tex.Load(3, "img", "later", true));
    EXPECT_STREQ(g_errorInfo->GetText(), "load tex: later");
    EXPECT_EQ(tex.GetName(), nullptr);
    WriteSolidPicture("later", 2, 2, RED, MAGENTA);
    EXPECT_TRUE(tex.Load(3, "img", "later", true));
    EXPECT_NE(Surface_SlotSurface(3), nullptr);

    g_errorInfo->Reset();
    // The last argument decides whether a missing picture is reported: with true the load above
    // set an error text, with false it just returns false.
    EXPECT_FALSE(tex.Load(4, "img", "missing", false));
    EXPECT_FALSE(g_errorInfo->IsSet());
    EXPECT_FALSE(tex.Load(4, "img", "a-name-of-sixteen", true));
}

TEST_F(QueueTest, RequestPositions) {
    Tex tex(8);
    tex.SetCellSize(16, 16);
    // A centred request subtracts half the size in whole pixels: 15 / 2 is 7 and 9 / 2 is 4, so
    // (100, 50) becomes (93, 46).
    tex.PushRect(100, 50, FRect{0, 0, 15, 9});
    // The offset is subtracted when a request is pushed, so the one already queued keeps its
    // place. The cell request below is not centred: 30 - 10 = 20 and 40 - 20 = 20, with its source
    // at column 2 * 16 = 32 and row 1 * 16 = 16.
    tex.SetOffset(10, 20);
    tex.PushCell(30, 40, 2, 1);
    tex.PushCellOffset(0, 0, 1, 0, 4, 0);
    tex.PushCellOffset(0, 0, 1, 1, 0, 6);
    tex.PushCellOffset(0, 0, 1, 1, -3, -4);
    const TexItem* it = tex.GetItems();
    EXPECT_FLOAT_EQ(it[0].x, 93);
    EXPECT_FLOAT_EQ(it[0].y, 46);
    EXPECT_FLOAT_EQ(it[1].x, 20);
    EXPECT_FLOAT_EQ(it[1].y, 20);
    EXPECT_EQ(it[1].left, 32);
    EXPECT_EQ(it[1].top, 16);
    EXPECT_EQ(it[1].right, 48);
    EXPECT_EQ(it[1].bottom, 32);
    EXPECT_EQ(it[2].left, 20);
    EXPECT_EQ(it[2].right, 32); // 12 source columns: the last 4 are cut at the cell's edge
    EXPECT_EQ(it[3].top, 22);
    EXPECT_EQ(it[3].bottom, 32); // 10 source rows: the last 6 are cut at the cell's bottom
    EXPECT_EQ(it[3].right, 32);
    // Shifted up and left, nothing is cut: the left and top edges are not limited.
    EXPECT_EQ(it[4].left, 13);
    EXPECT_EQ(it[4].top, 12);
    EXPECT_EQ(it[4].right, 29);
    EXPECT_EQ(it[4].bottom, 28);
}

TEST_F(QueueTest, RectangleAmountsDrawEdgeBands) {
    struct Case {
        uint8_t amount;
        int32_t expected; // filled logical pixels of the 100 x 60 rectangle
    };
    // 128: bands of 15 (top and bottom) and 25 (left and right) leave a 50 x 30 hole.
    const Case cases[] = {{255, 6000}, {0, 0}, {128, 6000 - 50 * 30}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.amount);
        ClearBuffer();
        RectList list(4, 0, 0, 0, 255);
        list.PushRectColor(FRect{10, 10, 110, 70}, 0, 255, 0, c.amount);
        list.Draw();
        EXPECT_EQ(CountOf(0x00FF00), c.expected);
    }
    ClearBuffer();
    RectList list(4, 0, 0, 0, 255);
    list.PushRectColor(FRect{10, 10, 110, 70}, 0, 255, 0, 128);
    list.Draw();
    // The rectangle starts at (10, 10), so the top band covers rows 10 to 24 and the left band
    // columns 10 to 34. Each pair of checks takes the last pixel of a band and the first of the
    // hole.
    EXPECT_EQ(Pixel(10, 24), 0x00FF00u);
    EXPECT_EQ(Pixel(40, 25), 0u);
    EXPECT_EQ(Pixel(34, 40), 0x00FF00u);
    EXPECT_EQ(Pixel(35, 40), 0u);
}

TEST_F(QueueTest, RectangleListsTakeDefaultsAndOffsetsAndRefuseWhenFull) {
    RectList list(2, 1, 2, 3, 255);
    // Indices 0 to 2 stand for red, green and blue; 3 is refused and leaves the defaults alone.
    EXPECT_TRUE(list.SetDefaultColor(0, 200));
    EXPECT_FALSE(list.SetDefaultColor(3, 7));
    // The offset is subtracted, so -16 moves rectangles 16 to the right.
    list.SetOffset(-16, 0);
    ASSERT_TRUE(list.PushRect(FRect{0, 0, 4, 4}));
    EXPECT_EQ(list.GetItems()[0].left, 16);
    EXPECT_EQ(list.GetItems()[0].red, 200);
    EXPECT_EQ(list.GetItems()[0].blue, 3);
    ASSERT_TRUE(list.Push(0, 0, 1, 1, 0, 0, 0, 255));
    EXPECT_FALSE(list.Push(0, 0, 1, 1, 0, 0, 0, 255));
    EXPECT_STREQ(g_errorInfo->GetText(), "over rect rcan");
    list.Draw();
    // Red 200 is 0xC8, with green 2 and blue 3 from the constructor. The second, black rectangle
    // was moved by the offset too and is drawn over the first, which leaves (16, 0) black.
    EXPECT_EQ(Pixel(18, 2), 0xC80203u);
    EXPECT_EQ(Pixel(16, 0), 0u);
}

// A capacity of -1 or 0 gives a queue without room. The constructor can only report that through
// the error record, and each later push has to return false instead of writing.
TEST_F(QueueTest, AllocationFailuresAreReportedAndRequestsRefused) {
    Tex tex(-1);
    EXPECT_STREQ(g_errorInfo->GetText(), "qvwr tex(mem)");
    EXPECT_FALSE(tex.PushRect(0, 0, FRect{0, 0, 1, 1}));
    g_errorInfo->Reset();
    RectList list(0, 0, 0, 0, 0);
    EXPECT_STREQ(g_errorInfo->GetText(), "qvm rectangle( mem )");
    EXPECT_FALSE(list.PushRect(FRect{0, 0, 1, 1}));
}

} // namespace

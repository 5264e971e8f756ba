// The surface module: pictures at a magnification, keyed and clipped copies, fills, slots, full screen.
#include "app/main_window.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "engine/timing.h"
#include "platform/headless/headless.h"
#include "support/bmp_builder.h"
#include "support/draw_env.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Drives the surface functions on the headless platform and checks what they leave behind: pixels
// in the back buffer, slot surfaces, global state and the display mode. Callers pass logical
// coordinates and the module multiplies them by the current magnification, so many expected values
// are logical numbers times that factor. A typical drawing case writes a small bitmap, loads it
// into a slot, blits it, then reads bounds or counts colours. Magnification, slots, pixel grid and
// font are globals shared by these calls, so their order matters. The full-screen cases start from
// a known magnification and one loaded slot, which lets them tell what a switch released or
// restored.
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t MAGENTA = 0xFF00FF;
constexpr uint32_t GREEN = 0x00FF00;

class SurfaceTest : public DrawingTest {};

TEST_F(SurfaceTest, PictureAtMagnificationThreeCoversItsScaledRectangle) {
    WriteSolidPicture("box", 16, 16, RED, MAGENTA);
    Surface_SetMagnification(3);
    ASSERT_EQ(Surface_LoadBmp(5, "img", "box"), 5);
    EXPECT_EQ(Plat_SurfaceWidth(Surface_SlotSurface(5)), 48);
    EXPECT_EQ(Plat_SurfaceHeight(Surface_SlotSurface(5)), 48);

    // Position and source rectangle are both logical. At magnification 3 the left edge is 10 * 3 =
    // 30 and the last column is 30 + 48 - 1 = 77; the rows run from 20 * 3 = 60 to 107 in the same
    // way.
    Surface_BlitClipped(PlatRect{0, 0, 320, 480}, 10, 20, PlatRect{0, 0, 16, 16}, 5);
    int32_t l, t, r, b;
    ASSERT_TRUE(BoundsOf(RED, &l, &t, &r, &b));
    EXPECT_EQ(l, 30);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(t, 60);
    EXPECT_EQ(b, 107);
    // The top-left pixel keys out: 3 x 3 device pixels stay black.
    EXPECT_EQ(CountOf(RED), 48 * 48 - 9);
    EXPECT_EQ(Pixel(30, 60), 0u);
}

TEST_F(SurfaceTest, TheTopLeftPixelIsTheKeyWhateverItsColour) {
    // Magenta key: every magenta pixel is left out. Black key: black is left out, magenta drawn.
    const std::vector<uint32_t> magentaKeyed{MAGENTA, GREEN, MAGENTA, GREEN};
    // The key is taken from the picture and is not a fixed colour, so magenta must be drawn here
    // although it is the key of the other picture.
    const std::vector<uint32_t> blackKeyed{0, MAGENTA, 0, GREEN};
    WritePicture("m", 2, 2, magentaKeyed);
    WritePicture("k", 2, 2, blackKeyed);
    ASSERT_EQ(Surface_LoadBmp(2, "img", "m"), 2);
    ASSERT_EQ(Surface_LoadBmp(3, "img", "k"), 3);
    // A grey that occurs in neither picture makes a skipped pixel distinguishable from a drawn
    // black one, which a black buffer could not do.
    ClearBuffer(0x444444);
    Surface_Blit(0, 0, PlatRect{0, 0, 2, 2}, 2);
    Surface_Blit(4, 0, PlatRect{0, 0, 2, 2}, 3);
    EXPECT_EQ(Pixel(0, 0), 0x444444u);
    EXPECT_EQ(Pixel(1, 0), GREEN);
    EXPECT_EQ(Pixel(0, 1), 0x444444u);
    EXPECT_EQ(Pixel(4, 0), 0x444444u);
    EXPECT_EQ(Pixel(5, 0), MAGENTA);
    EXPECT_EQ(Pixel(4, 1), 0x444444u);
}

TEST_F(SurfaceTest, ClippedCopyCutsAtTheClipEdges) {
    std::vector<uint32_t> pixels(16 * 4);
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 4; ++y) {
            pixels[(size_t)(y * 16 + x)] = 0x100 + (uint32_t)x; // column number in the colour
        }
    }
    // Only this one pixel becomes the key. Without it the key would be 0x100 and the whole of
    // column 0 would be transparent.
    pixels[0] = MAGENTA;
    WritePicture("cols", 16, 4, pixels);
    ASSERT_EQ(Surface_LoadBmp(2, "img", "cols"), 2);
    const PlatRect clip{0, 0, 320, 240};
    // Starting at -4 cuts four source columns, so screen column 0 shows column 4 (0x104), screen
    // column 11 shows the last one, 15 (0x10F), and column 12 is past the picture.
    Surface_BlitClipped(clip, -4, 10, PlatRect{0, 0, 16, 4}, 2);
    EXPECT_EQ(Pixel(0, 10), 0x104u);
    EXPECT_EQ(Pixel(11, 10), 0x10Fu);
    EXPECT_EQ(Pixel(12, 10), 0u);

    ClearBuffer();
    // Both positions lie past the clip, 330 beyond 320 and 250 beyond 240. The buffer is taller
    // than the clip, so the second copy would show up if only the buffer edge were respected.
    Surface_BlitClipped(clip, 330, 10, PlatRect{0, 0, 16, 4}, 2);
    Surface_BlitClipped(clip, 10, 250, PlatRect{0, 0, 16, 4}, 2);
    EXPECT_EQ(CountOf(0), BufferWidth() * BufferHeight());
}

TEST_F(SurfaceTest, PixelGridSnapsPositionsToWholeLogicalPixels) {
    WriteSolidPicture("dot", 2, 2, RED, MAGENTA);
    Surface_SetMagnification(2);
    ASSERT_EQ(Surface_LoadBmp(2, "img", "dot"), 2);
    struct Case {
        uint8_t grid;
        float x;
        int32_t left; // first device column of the red pixels (the key pixel is at the top-left)
    };
    // With the grid off, the position is scaled first and then loses its fraction: 10.9 * 2 = 21.8
    // gives column 21. With it on, the fraction goes before scaling: 10.9 becomes 10 and gives
    // column 20. The values at .5 show that neither way rounds to nearest.
    const Case cases[] = {{0, 10.2f, 20}, {0, 10.9f, 21}, {1, 10.2f, 20},
                          {1, 10.9f, 20}, {0, 10.5f, 21}, {1, 10.5f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << (int)c.grid << " x " << c.x);
        g_pixelGrid = c.grid;
        ClearBuffer();
        Surface_BlitClipped(PlatRect{0, 0, 320, 240}, c.x, 0, PlatRect{0, 0, 2, 2}, 2);
        int32_t l, t, r, b;
        ASSERT_TRUE(BoundsOf(RED, &l, &t, &r, &b));
        EXPECT_EQ(l, c.left);
        // The key pixel blanks only half of the upper row; the lower row is red across both
        // picture columns, so the bounds still span 2 * 2 = 4 device columns.
        EXPECT_EQ(r - l + 1, 4);
    }
}

TEST_F(SurfaceTest, LoadBmpReturnsTheSlotOrZero) {
    WriteSolidPicture("p", 4, 4, RED, 0);
    EXPECT_EQ(Surface_LoadBmp(5, "img", "p"), 5);
    EXPECT_EQ(g_surfaceSlots[5].name, "p");
    EXPECT_EQ(g_surfaceSlots[5].folder, "img");
    // A failed load does not keep the old picture: the slot ends up empty and its name is cleared.
    // Callers must not count on the previous contents after a 0.
    EXPECT_EQ(Surface_LoadBmp(5, "img", "missing"), 0);
    EXPECT_EQ(Surface_SlotSurface(5), nullptr);
    EXPECT_TRUE(g_surfaceSlots[5].name.empty());
    // Slot numbers end at 63, and a name that leads out of the folder is turned down as well. Both
    // give the same 0 as a missing file.
    EXPECT_EQ(Surface_LoadBmp(64, "img", "p"), 0);
    EXPECT_EQ(Surface_LoadBmp(6, "img", "../p"), 0);
}

TEST_F(SurfaceTest, APictureWhoseEnlargedSurfaceIsTooLargeIsRefused) {
    // 2100 x 2100 at magnification 4 would make a surface of 282 MB.
    BmpLayout l;
    l.bits = 8, l.compression = 1, l.width = 2100, l.height = 2100, l.palette = {GREEN}, l.colorsUsed = 1;
    // In run-length coded data the pair 0, 1 ends the bitmap at once. The pixels are therefore all
    // left at palette entry 0, green, and a huge picture needs only a tiny file.
    l.rle = {0x00, 0x01};
    folder->WriteResource("img/large.bmp", BuildBmp(l, {}));
    // Loading first at magnification 1 proves that the file itself is acceptable, so the later
    // refusal can only come from the enlarged size: 8400 x 8400 pixels of 4 bytes.
    ASSERT_EQ(Surface_LoadBmp(5, "img", "large"), 5);
    EXPECT_EQ(Surface_ReadPixel(5, 2099), (int32_t)GREEN);
    // The slot is emptied before the magnification changes, because that change rebuilds loaded
    // slots and would already meet the oversized surface there.
    Surface_ReleaseSlot(5);
    Surface_SetMagnification(4);
    EXPECT_EQ(Surface_LoadBmp(5, "img", "large"), 0);
    EXPECT_EQ(Surface_SlotSurface(5), nullptr);
}

TEST_F(SurfaceTest, FillsStayOnWholeLogicalPixelsInsideTheView) {
    Surface_SetMagnification(2);
    Surface_SetView(0, 0, 320, 240, 0, 0);
    // The view ends at 320 x 240, so the rectangle is cut to 300..320 by 230..240 before scaling.
    // Doubled, that is columns 600 to 639 and rows 460 to 479, right and bottom being exclusive.
    Surface_FillRectView(PlatRect{300, 230, 340, 260}, GREEN);
    int32_t l, t, r, b;
    ASSERT_TRUE(BoundsOf(GREEN, &l, &t, &r, &b));
    EXPECT_EQ(l, 600);
    EXPECT_EQ(t, 460);
    EXPECT_EQ(r, 639);
    EXPECT_EQ(b, 479);
    // Wholly outside, empty or inverted: nothing.
    ClearBuffer();
    Surface_FillRectView(PlatRect{330, 0, 340, 10}, GREEN);
    Surface_FillRect(PlatRect{10, 10, 10, 20}, GREEN);
    Surface_FillRect(PlatRect{20, 10, 10, 20}, GREEN);
    // A negative left edge makes the plain fill draw nothing at all. It is not cut to 0, or
    // columns 0 to 9 would be green.
    Surface_FillRect(PlatRect{-1, 0, 10, 20}, GREEN);
    EXPECT_EQ(CountOf(GREEN), 0);
}

TEST_F(SurfaceTest, FrameRectDrawsAOnePixelOutline) {
    Surface_FrameRect(PlatRect{0, 0, 320, 240}, PlatRect{10, 10, 14, 13}, GREEN);
    // The rectangle is 4 wide and 3 high with exclusive right and bottom: two full rows of 4, plus
    // the two ends of the single row between them, make 10 pixels.
    EXPECT_EQ(CountOf(GREEN), 4 * 2 + 1 * 2);
    EXPECT_EQ(Pixel(11, 11), 0u);
}

// The shuffle as its rule reads, written again here so that the module is checked against something
// other than itself: a 16-bit add-and-byte-swap generator, and for each row a count of free entries to
// step over, taken from the high byte of the next value.
std::vector<int32_t> ReferenceShuffle(int32_t n, uint16_t seed0, uint16_t seed1) {
    uint16_t a = seed0, b = seed1;
    std::vector<int32_t> rows((size_t)n, -1);
    int32_t pos = 0;
    for (int32_t i = 0; i < n; ++i) {
        // The cast keeps the sum to 16 bits. A sum that overflows wraps round, and that is part of
        // the sequence.
        const uint16_t sum = (uint16_t)(a + b);
        b = a;
        a = (uint16_t)(sum << 8 | sum >> 8);
        // A high byte of 0 counts as 1. With no step at all, the position would stay on the entry
        // filled last and overwrite it.
        int32_t k = a >> 8 ? a >> 8 : 1;
        while (k > 0) {
            // The position moves before the entry is examined and wraps at n, so the search starts
            // behind the last filled entry. While row i is being placed n - i entries are free, so
            // the loop ends even when it has to go round several times.
            pos = (pos + 1) % n;
            k -= rows[(size_t)pos] == -1;
        }
        // For three rows with steps 2, 1 and 2, row 0 lands on entry 2, row 1 wraps to entry 0,
        // and row 2 passes the free entry 1, goes round the two taken ones and settles on 1. The
        // result is 1, 2, 0.
        rows[(size_t)pos] = i;
    }
    return rows;
}

TEST_F(SurfaceTest, RowShuffleFollowsItsRule) {
    // Worked by hand: seeds 1 and 1 give 0x0200, 0x0102, 0x0203, so the steps are 2, 1 and 2.
    EXPECT_EQ(ReferenceShuffle(3, 1, 1), (std::vector<int32_t>{1, 2, 0}));
    struct Case {
        int32_t n;
        uint16_t seed0, seed1;
    };
    // The sizes cover the edges: a single row, and 257 rows, more than the largest step of 255.
    // Seeds 0 and 0 keep the generator at zero, so each step is 1 and the order is merely rotated
    // by one, with row 239 on entry 0.
    const Case cases[] = {
        {1, RANDOM16_SEED0, RANDOM16_SEED1},   {3, 1, 1},      {8, RANDOM16_SEED0, RANDOM16_SEED1},
        {100, RANDOM16_SEED0, RANDOM16_SEED1}, {257, 7, 9000}, {240, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " rows, seeds " << c.seed0 << " " << c.seed1);
        RowShuffle shuffle;
        ASSERT_TRUE(RowShuffle_Build(&shuffle, c.n, c.seed0, c.seed1));
        EXPECT_EQ(std::vector<int32_t>(shuffle.rows, shuffle.rows + c.n),
                  ReferenceShuffle(c.n, c.seed0, c.seed1));
        RowShuffle_Free(&shuffle);
    }
}

TEST_F(SurfaceTest, RowShufflePathDrawsBitmapRowsInShuffledOrder) {
    std::vector<uint32_t> pixels(8);
    for (int y = 0; y < 8; ++y) {
        pixels[(size_t)y] = 0x10 + (uint32_t)y;
    }
    WritePicture("rows", 1, 8, pixels);
    // The switch is a global, on just for the load so that later drawing does not see it. The
    // shuffle is applied while the slot surface is made, not when it is blitted.
    g_rowShuffle = 1;
    ASSERT_EQ(Surface_LoadBmp(2, "img", "rows"), 2);
    g_rowShuffle = 0;
    const std::vector<int32_t> rows = ReferenceShuffle(8, RANDOM16_SEED0, RANDOM16_SEED1);
    // Guards the comparison below: if the seeds happened to give the plain order, an unshuffled
    // copy would pass too.
    ASSERT_NE(rows, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    int32_t pitch;
    const uint32_t* p = Plat_LockSurfaceRead(Surface_SlotSurface(2), &pitch);
    for (int i = 0; i < 8; ++i) {
        // The table is indexed by device row and holds the bitmap row to show there. The pitch
        // counts 32-bit pixels, not bytes.
        EXPECT_EQ(p[(size_t)i * (size_t)pitch], 0x10u + (uint32_t)rows[(size_t)i]) << "device row " << i;
    }
}

TEST_F(SurfaceTest, MagnificationRebuildsEverySlot) {
    WriteSolidPicture("pic", 4, 2, RED, MAGENTA);
    ASSERT_EQ(Surface_LoadBmp(2, "img", "pic"), 2);
    ASSERT_TRUE(Surface_MakeSlot(5, 3, 3, true));
    // The fill gives the blank slot contents that can be lost: after the rebuild it must read 0,
    // since it has no file to be loaded from again.
    Surface_FillSlot(nullptr, GREEN, 3);

    Surface_SetMagnification(3);
    EXPECT_EQ(g_prevMagnification, 1);
    Surface_SetMagnification(3); // the same magnification: nothing changes, not even the previous one
    EXPECT_EQ(g_prevMagnification, 1);
    Surface_SetMagnification(2);
    // The previous magnification is the last different one. The repeated call with 3 was ignored;
    // otherwise both values would have been 3 before this change.
    EXPECT_EQ(g_prevMagnification, 3);
    EXPECT_EQ(BufferWidth(), 640);
    EXPECT_EQ(Plat_SurfaceWidth(Surface_SlotSurface(2)), 8);
    EXPECT_EQ(Surface_ReadPixel(2, 1), (int32_t)RED);
    EXPECT_EQ(Plat_GetColorKey(Surface_SlotSurface(2)), MAGENTA);
    EXPECT_EQ(g_surfaceSlots[2].name, "pic");
    // A blank slot comes back blank, a free slot stays free.
    EXPECT_EQ(Plat_SurfaceWidth(Surface_SlotSurface(3)), 10);
    EXPECT_EQ(Surface_ReadPixel(3, 0), 0);
    EXPECT_NE(g_surfaceSlots[3].flags & SURFACE_FLAG_SYSTEM_MEMORY, 0u);
    EXPECT_EQ(Surface_SlotSurface(4), nullptr);
    // Memory use is counted in pixels, not bytes: the buffer of 320 x 480, the picture of 4 x 2
    // and the blank slot of 5 x 3, each doubled both ways.
    EXPECT_EQ(Surface_GetMemoryUse(), 640 * 960 + 8 * 4 + 10 * 6);
}

TEST_F(SurfaceTest, MakeSlotRefusesAFullSlotAndSlot64) {
    ASSERT_TRUE(Surface_MakeSlot(4, 4, 7, false));
    // Unlike a bitmap load, making a blank slot never replaces what is there. The width of 4
    // checked next shows that the first surface survived the refusal.
    EXPECT_FALSE(Surface_MakeSlot(8, 8, 7, false));
    EXPECT_EQ(g_surfaceSlots[7].width, 4);
    EXPECT_FALSE(Surface_MakeSlot(4, 4, 64, false));
    EXPECT_FALSE(Surface_MakeSlot(4, 4, -1, false));
}

TEST_F(SurfaceTest, ReadPixelTakesRowZeroAndRefusesColumnsOutside) {
    WritePicture("two", 3, 1, {MAGENTA, GREEN, RED});
    Surface_SetMagnification(2);
    ASSERT_EQ(Surface_LoadBmp(1, "img", "two"), 1);
    EXPECT_EQ(Surface_ReadPixel(1, 0), (int32_t)MAGENTA);
    // Columns below 0 are treated as column 0, while those past the right edge give -1. The limit
    // is the logical width 3: column 3 is refused although the enlarged surface is 6 device
    // columns wide.
    EXPECT_EQ(Surface_ReadPixel(1, -5), (int32_t)MAGENTA);
    EXPECT_EQ(Surface_ReadPixel(1, 1), (int32_t)GREEN);
    EXPECT_EQ(Surface_ReadPixel(1, 2), (int32_t)RED);
    EXPECT_EQ(Surface_ReadPixel(1, 3), -1);
    EXPECT_EQ(Surface_ReadPixel(1, 1000000), -1);
    EXPECT_EQ(Surface_ReadPixel(9, 0), -1);
    EXPECT_EQ(Surface_ReadPixel(64, 0), -1);
}

TEST_F(SurfaceTest, ColorToPixelTakesRedFromTheLowByte) {
    EXPECT_EQ(Surface_ColorToPixel(0x332211), 0x112233);
    // The conversion depends on an existing screen, so it gives -1 once the screen has been
    // released.
    Screen_Release();
    EXPECT_EQ(Surface_ColorToPixel(0x332211), -1);
}

TEST_F(SurfaceTest, InitAgainReleasesWhatTheLastStartMade) {
    WriteSolidPicture("p", 4, 4, RED, 0);
    ASSERT_EQ(Surface_LoadBmp(2, "img", "p"), 2);
    // A second start drops the buffer and the slots and sets the memory count to zero, so the
    // screen has to be created again before drawing.
    Surface_Init(g_hwnd, 0, 0);
    EXPECT_EQ(g_backBuffer, nullptr);
    EXPECT_EQ(Surface_SlotSurface(2), nullptr);
    EXPECT_EQ(Surface_GetMemoryUse(), 0);
    ASSERT_TRUE(Surface_CreateScreen(320, 480, 1));
    EXPECT_EQ(Surface_GetMemoryUse(), 320 * 480);
}

TEST_F(SurfaceTest, PresentShowsTheBufferAtTheWindowOffset) {
    Surface_FillRect(PlatRect{0, 0, 1, 1}, GREEN);
    // The offset moves the finished buffer inside the window and leaves the drawing coordinates
    // alone: buffer pixel (0, 0) appears at client pixel (3, 4).
    Surface_SetWindowOffset(3, 4);
    ASSERT_TRUE(Surface_Present());
    EXPECT_EQ(Headless_PresentCount(), 1);
    EXPECT_EQ(Headless_ClientPixel(3, 4), (int64_t)GREEN);
    EXPECT_EQ(Headless_ClientPixel(2, 4), 0);
    EXPECT_EQ(Headless_LastFrame().width, 320);
}

TEST_F(SurfaceTest, CreateFontReplacesTheFontBefore) {
    SurfaceFont* first = Surface_CreateFont("", 6, 12);
    SurfaceFont* second = Surface_CreateFont("", 6, 24);
    EXPECT_EQ(g_font, second);
    EXPECT_EQ(g_font->height, 24);
    (void)first; // freed by the second call; the leak checker would catch it otherwise
}

// --- Full screen ---

PlatDisplayMode Mode(int w, int h, int bits, int hz = 60) {
    return PlatDisplayMode{w, h, bits, hz, 0};
}

// Each case starts at magnification 3 with a 960 x 1440 buffer and a 12 x 12 picture in slot 2, so
// released slots and a restored magnification show up in sizes and memory use.
class FullScreenTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        WriteSolidPicture("p", 4, 4, RED, 0);
        Surface_SetMagnification(3);
        ASSERT_EQ(Surface_LoadBmp(2, "img", "p"), 2);
    }
};

TEST_F(FullScreenTest, UsesTheListed640By480Mode) {
    const PlatDisplayMode desktop = Mode(1920, 1080, 32);
    // The 16-bit mode of the right size comes first in the list and must be passed over. The
    // refresh rate of 75 does not matter for the choice.
    Headless_SetDisplayModes({desktop, Mode(640, 480, 16), Mode(640, 480, 32, 75), Mode(1280, 720, 32)});
    ASSERT_TRUE(Surface_EnterFullScreen(g_hwnd));
    EXPECT_TRUE(Plat_SameDisplayMode(Headless_CurrentDisplayMode(), Mode(640, 480, 32, 75)));
    EXPECT_EQ(BufferWidth(), 640);
    EXPECT_EQ(BufferHeight(), 480);
    EXPECT_EQ(g_surfaceMagnification, 2);
    EXPECT_EQ(g_windowOffset[0], 0);
    EXPECT_EQ(g_windowOffset[1], 0);
    // Entering releases the slots, and leaving does not bring them back: the memory count at the
    // end covers the buffer alone. The caller has to load its pictures again both times.
    EXPECT_EQ(Surface_SlotSurface(2), nullptr);
    EXPECT_EQ(g_prevMagnification, 3);

    Surface_LeaveFullScreen(g_hwnd);
    EXPECT_TRUE(Plat_SameDisplayMode(Headless_CurrentDisplayMode(), desktop));
    EXPECT_FALSE(Plat_IsFullScreen(g_hwnd));
    EXPECT_EQ(g_surfaceMagnification, 3);
    EXPECT_EQ(Surface_GetMemoryUse(), BufferWidth() * BufferHeight());
}

TEST_F(FullScreenTest, WithoutThatModeTheDesktopModeStaysAndTheBufferIsCentred) {
    const PlatDisplayMode desktop = Mode(1920, 1080, 32);
    Headless_SetDisplayModes({desktop, Mode(1280, 720, 32), Mode(640, 480, 16)});
    ASSERT_TRUE(Surface_EnterFullScreen(g_hwnd));
    EXPECT_TRUE(Headless_DisplayModeChanges().empty());
    EXPECT_TRUE(Plat_IsFullScreen(g_hwnd));
    // The 640 x 480 buffer is centred on the desktop, giving an offset of (640, 300). The
    // presented frame must start at that same x.
    EXPECT_EQ(g_windowOffset[0], (1920 - 640) / 2);
    EXPECT_EQ(g_windowOffset[1], (1080 - 480) / 2);
    ASSERT_TRUE(Surface_Present());
    EXPECT_EQ(Headless_LastFrame().x, 640);
    Surface_LeaveFullScreen(g_hwnd);
    EXPECT_TRUE(Headless_DisplayModeChanges().empty());
}

TEST_F(FullScreenTest, NoListedModeFailsBeforeAnythingIsReleased) {
    Headless_SetDisplayModes({});
    EXPECT_FALSE(Surface_EnterFullScreen(g_hwnd));
    // The mode list is checked before any release, so after this failure the old buffer and slot
    // are still usable and the caller can carry on in the window.
    EXPECT_NE(Surface_SlotSurface(2), nullptr);
    EXPECT_EQ(BufferWidth(), 960);
}

TEST_F(FullScreenTest, ARefusedSwitchLeavesTheDisplayAsItWas) {
    const PlatDisplayMode desktop = Mode(1920, 1080, 32);
    Headless_SetDisplayModes({desktop, Mode(640, 480, 32)});
    Headless_FailFullScreen(true);
    EXPECT_FALSE(Surface_EnterFullScreen(g_hwnd));
    EXPECT_TRUE(Plat_SameDisplayMode(Headless_CurrentDisplayMode(), desktop));
    EXPECT_FALSE(Plat_IsFullScreen(g_hwnd));
}

TEST_F(FullScreenTest, LeavingBeforeAnySwitchSetsNoMode) {
    Surface_LeaveFullScreen(g_hwnd);
    EXPECT_TRUE(Headless_DisplayModeChanges().empty());
    // Leaving without having entered keeps the slot too: its 4 x 4 picture at magnification 3
    // still counts as 12 * 12.
    EXPECT_EQ(Surface_GetMemoryUse(), BufferWidth() * BufferHeight() + 12 * 12);
}

} // namespace

namespace {

TEST_F(SurfaceTest, TextOutDrawsTheBitmapFontTransparentAtTheFontsScale) {
    Surface_SetMagnification(2);
    ASSERT_TRUE(Surface_MakeSlot(40, 20, 9, false));
    Surface_FillSlot(nullptr, 0x111111, 9);
    Surface_CreateFont("", 6, 24); // 12 x the magnification: each font pixel 2 x 2
    // Position (1, 2) doubles to device pixel (2, 4). The colour has red in its low byte, so
    // 0x0000FF is found as 0xFF0000 in the surface.
    Surface_TextOut(1, 2, "I", 0x0000FF, 9);
    int32_t pitch;
    const uint32_t* p = Plat_LockSurfaceRead(Surface_SlotSurface(9), &pitch);
    int lit = 0, kept = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            const uint32_t v = p[(size_t)y * (size_t)pitch + (size_t)x];
            lit += v == 0xFF0000;
            kept += v == 0x111111;
            if (v == 0xFF0000) {
                EXPECT_GE(x, 2);
                EXPECT_GE(y, 4);
                EXPECT_LT(x, 2 + 12);
            }
        }
    }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(lit % 4, 0);
    // Together the two counts cover the whole surface, so no pixel holds a third colour: the glyph
    // has no background box and no blended edges.
    EXPECT_EQ(lit + kept, 80 * 40);
    Surface_TextOut(0, 0, "I", 0xFF, 64); // an out-of-range slot: nothing
}

} // namespace

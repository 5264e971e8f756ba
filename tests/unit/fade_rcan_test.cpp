// Fade frames and the loading picture.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/qv_draw.h"
#include "engine/rcan_file.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "platform/headless/headless.h"
#include "support/draw_env.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Runs one fade through rect list 1 and reads results from the queue instead of from pixels, so a
// test can check the amount frame by frame without drawing anything.
class FadeTest : public DrawingTest {
protected:
    void SetUp() override {
        // The base set-up comes first, then the draw object and its list 1, which must exist
        // before the first Frame call clears and fills them.
        DrawingTest::SetUp();
        g_draw = new QvDraw(10, 3);
        g_draw->CreateRectList(1, 4, 0, 0, 0, 255);
        fade.SetSize(0, 320, 240);
    }
    // One frame: the amount queued, or -1 when nothing is.
    int Frame() {
        // Clearing first means item 0 belongs to this frame, and a frame that draws nothing gives
        // -1 instead of the previous amount.
        g_draw->ClearQueues();
        fade.Update();
        fade.Draw();
        return Queued() ? Last().amount : -1;
    }
    bool Queued() const { return g_draw->GetRectCount(1) > 0; }
    // Valid only while Queued is true, since it reads item 0 without checking; Frame and the flash
    // test check first.
    const RectItem& Last() const { return g_draw->GetRectList(1)->GetItems()[0]; }
    // The 1 is the rect list that SetUp creates and Queued and Last read; the three must agree.
    // The member is constructed before SetUp runs.
    Fade fade{1};
};

TEST_F(FadeTest, FadeOutClosesInThirteenFramesAndStaysCovered) {
    fade.StartFadeOut();
    std::vector<int> amounts;
    for (int i = 0; i < 13; ++i) {
        EXPECT_FALSE(fade.IsIdle());
        amounts.push_back(Frame());
    }
    // Frame n gives 20 * n - 1, so the first is 19 and the twelfth 239; the thirteenth would be
    // 259 and stops at 255.
    EXPECT_EQ(amounts, (std::vector<int>{19, 39, 59, 79, 99, 119, 139, 159, 179, 199, 219, 239, 255}));
    EXPECT_EQ(fade.GetState(), FADE_COVERED);
    EXPECT_TRUE(fade.IsIdle());
    // A covered fade counts as idle but still queues its rectangle each frame, so the screen stays
    // hidden until another fade starts.
    EXPECT_EQ(Frame(), 255);
    EXPECT_EQ(Last().red, 16);
    EXPECT_EQ(Last().blue, 32);
}

TEST_F(FadeTest, FadeInOpensAndTurnsIdle) {
    fade.StartFadeIn();
    std::vector<int> amounts;
    for (int i = 0; i < 13; ++i) {
        amounts.push_back(Frame());
    }
    EXPECT_EQ(amounts.front(), 239);
    // The way back falls by 20 a frame: 239 - 11 * 20 = 19 in the twelfth frame, and the
    // thirteenth ends at 0.
    EXPECT_EQ(amounts[11], 19);
    EXPECT_EQ(amounts.back(), -1); // idle in its last frame: the amount 0 is not drawn
    EXPECT_EQ(fade.GetAmount(), 0);
    EXPECT_EQ(fade.GetState(), FADE_IDLE);
}

TEST_F(FadeTest, CoverTakesFullAmountOnlyAtTheNextUpdate) {
    fade.StartFadeIn();
    Frame();
    Frame(); // amount 219
    fade.Cover();
    fade.Draw();
    EXPECT_EQ(Last().amount, 219);
    // The opening would have gone on to 199 here; the cover replaces that step with the full
    // amount at once.
    EXPECT_EQ(Frame(), 255);
}

TEST_F(FadeTest, FlashShowsInThreeBlinksOfTwoFrames) {
    fade.StartFlash();
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i) {
        shown.push_back(Frame() >= 0);
        if (shown.back()) {
            EXPECT_EQ(Last().red, 176);
            EXPECT_EQ(Last().amount, 255);
        }
    }
    // The cycle is two frames shown and two hidden, but it starts in the middle of a hidden pair,
    // so the first and the last of the twelve frames show nothing.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(fade.GetState(), FADE_IDLE);
}

TEST_F(FadeTest, AColourFlashLeavesItsColourForLaterFades) {
    fade.StartColorFlash(255, 0, 0);
    for (int i = 0; i < 12; ++i) {
        Frame();
    }
    fade.StartFadeOut();
    Frame();
    // Without the colour flash before it, a fade out is red 16 and blue 32, as the first test
    // shows.
    EXPECT_EQ(Last().red, 255);
    EXPECT_EQ(Last().blue, 0);
}

TEST_F(FadeTest, TheCoverFollowsTheTurnedView) {
    Screen_SetOrientation(1);
    Screen_SetViewMode(SCREEN_VIEW_TURNED_GAME);
    fade.StartFadeOut();
    for (int i = 0; i < 13; ++i) {
        Frame();
    }
    // Frame only queues, so the list has to be flushed before pixels can be measured. The queue
    // holds just the last frame, at amount 255, which gives the pure cover colour.
    g_draw->FlushRectList(1);
    int32_t l, t, r, b;
    ASSERT_TRUE(BoundsOf(0x101020, &l, &t, &r, &b));
    // Columns 80 to 399 are the 320 of the fade's width, moved right by 80; rows 0 to 239 are its
    // full height.
    EXPECT_EQ(l, 80);
    EXPECT_EQ(r, 399);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(b, 239);
}

// --- The loading picture ---

std::vector<uint8_t> Rcan(uint16_t w, uint16_t h, const std::vector<std::array<uint8_t, 4>>& records,
                          uint8_t last = 255, uint8_t widen1 = 2, uint8_t widen2 = 1,
                          uint8_t firstCount = 1) {
    // A 16-byte header: bytes 0 to 2 are the background, 3 to 5 the fill, 6 to 8 the outline, then
    // the two widenings, the number of records that use the first one, and width and height with
    // the low byte first. Tests patch or cut the result by these offsets.
    std::vector<uint8_t> b = {10,         20,
                              30,         200,
                              0,          0,
                              0,          0,
                              200,        widen1,
                              widen2,     firstCount,
                              (uint8_t)w, (uint8_t)(w >> 8),
                              (uint8_t)h, (uint8_t)(h >> 8)};
    // A record is left, top, right, bottom, with right and bottom just outside the box: {0, 0,
    // 100, 40} fills columns 0 to 99 and rows 0 to 39.
    for (const auto& r : records) {
        b.insert(b.end(), r.begin(), r.end());
    }
    // The closing record must begin with 255; passing another value for `last` makes a file that
    // fails to load.
    b.insert(b.end(), {last, 0, 0, 0});
    return b;
}

// These three repeat the colour bytes written by Rcan, for example 10, 20, 30 as 0x0A141E, and
// must change together with them.
constexpr uint32_t BACKGROUND = 0x0A141E;
constexpr uint32_t FILL = 0xC80000;
constexpr uint32_t OUTLINE = 0x0000C8;

class RcanTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        g_draw = new QvDraw(10, 3);
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_PAD);
    }
};

TEST_F(RcanTest, ThePictureIsCentredInTheViewAndPresented) {
    folder->WriteResource("img/rcLoading.rcan", Rcan(100, 40, {{{0, 0, 100, 40}}}, 255, 0, 0, 0));
    RcanFile rcan;
    ASSERT_TRUE(rcan.ShowLoading());
    EXPECT_TRUE(rcan.IsShown());
    EXPECT_EQ(Headless_PresentCount(), 1);
    int32_t l, t, r, b;
    ASSERT_TRUE(BoundsOf(FILL, &l, &t, &r, &b));
    // The view's centre is (160, 120), so a 100 x 40 picture starts at 160 - 50 = 110 and 120 - 20
    // = 100. With no widening, the fill alone gives the bounds.
    EXPECT_EQ(l, 110);
    EXPECT_EQ(t, 100);
    EXPECT_EQ(r, 209);
    EXPECT_EQ(b, 139);
    EXPECT_EQ(Pixel(0, 479), BACKGROUND);
}

TEST_F(RcanTest, TheSurroundIsFilledInABufferOfOnlyTheView) {
    // Full screen: a buffer of 320 x 240 at magnification 2, while the widths still say 480.
    Surface_CreateScreen(320, 240, 2);
    std::fill(std::begin(g_screenWidths), std::end(g_screenWidths), 480);
    folder->WriteResource("img/rcLoading.rcan", Rcan(100, 40, {{{0, 0, 100, 40}}}, 255, 0, 0, 0));
    RcanFile rcan;
    ASSERT_TRUE(rcan.ShowLoading());
    EXPECT_EQ(Pixel(0, 0), BACKGROUND);
    // 320 x 240 at magnification 2 is 640 x 480 pixels, so this is the last one. A fill that
    // trusted the widths of 480 would not match this buffer.
    EXPECT_EQ(Pixel(639, 479), BACKGROUND);

    // The widths are global and outlive the test, so they are set to 320 for the tests after it.
    std::fill(std::begin(g_screenWidths), std::end(g_screenWidths), 320);
}

TEST_F(RcanTest, OutlinesAreWidenedThenFilled) {
    // Record 0 uses the first widening (2), record 1 the second (1).
    folder->WriteResource("img/rcLoading.rcan", Rcan(40, 40, {{{10, 10, 20, 20}}, {{10, 30, 20, 32}}}));
    RcanFile rcan;
    ASSERT_TRUE(rcan.ShowLoading());
    const int ox = 160 - 20;
    const int oy = 120 - 20;
    // Record 0 covers columns 10 to 19; widened by 2 it reaches from 8 to 21, so 7 and 22 are the
    // first columns left as background.
    EXPECT_EQ(Pixel(ox + 7, oy + 15), BACKGROUND);
    EXPECT_EQ(Pixel(ox + 8, oy + 15), OUTLINE);
    EXPECT_EQ(Pixel(ox + 9, oy + 15), OUTLINE);
    EXPECT_EQ(Pixel(ox + 10, oy + 15), FILL);
    EXPECT_EQ(Pixel(ox + 21, oy + 15), OUTLINE);
    EXPECT_EQ(Pixel(ox + 22, oy + 15), BACKGROUND);
    // Column 8 would be outline if record 1 also took the first widening; with 1 it starts at
    // column 9 and ends at 20.
    EXPECT_EQ(Pixel(ox + 8, oy + 31), BACKGROUND);
    EXPECT_EQ(Pixel(ox + 9, oy + 31), OUTLINE);
    EXPECT_EQ(Pixel(ox + 20, oy + 31), OUTLINE);
}

TEST_F(RcanTest, FillsAreCutToThePictureAndBlackIsShown) {
    // A black fill on a grey background, with an outline widened past the picture's left edge.
    std::vector<uint8_t> file = Rcan(30, 20, {{{0, 0, 10, 10}}}, 255, 5, 5, 1);
    // Overwrites the header's background with grey and its fill with black; the outline colour
    // stays.
    file[0] = file[1] = file[2] = 0x77;
    file[3] = file[4] = file[5] = 0;
    folder->WriteResource("img/rcLoading.rcan", file);
    Surface_SetMagnification(2);
    RcanFile rcan;
    ASSERT_TRUE(rcan.ShowLoading());
    const int ox = (160 - 15) * 2;
    const int oy = (120 - 10) * 2;
    EXPECT_EQ(Pixel(ox, oy), 0u); // the black fill is drawn, not keyed out
    EXPECT_EQ(Pixel(ox + 19, oy + 19), 0u);
    EXPECT_EQ(Pixel(ox + 20, oy), OUTLINE);
    // The widening of 5 takes the box to column 14, which at magnification 2 ends at pixel 29.
    EXPECT_EQ(Pixel(ox + 29, oy), OUTLINE);
    EXPECT_EQ(Pixel(ox + 30, oy), 0x777777u);
    EXPECT_EQ(Pixel(ox - 1, oy), 0x777777u);
    // Row 10, just below the box, is background despite the widening of 5: outlines grow sideways
    // only.
    EXPECT_EQ(Pixel(ox, oy + 20), 0x777777u);
}

TEST_F(RcanTest, BadFilesAreReportedAndLeaveTheScreenAlone) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> shortHeader = Rcan(10, 10, {});
    // 14 bytes end before the height, so the header itself cannot be read.
    shortHeader.resize(14);
    std::vector<uint8_t> headerOnly = Rcan(10, 10, {});
    // 16 bytes are a whole header with the end mark cut off, so reading fails at the data instead.
    headerOnly.resize(16);
    const Case cases[] = {
        {"oversize", Rcan(321, 10, {}), "rcan oversize(rcLoading.rcan)"},
        {"too high", Rcan(10, 241, {}), "rcan oversize(rcLoading.rcan)"},
        {"no end mark", Rcan(10, 10, {{{1, 1, 2, 2}}}, 254), "rcan data read(rcLoading.rcan)"},
        {"short header", shortHeader, "rcan prm read(rcLoading.rcan)"},
        {"no records", headerOnly, "rcan data read(rcLoading.rcan)"},
        {"zero size", Rcan(0, 10, {}), "rcan prm read(rcLoading.rcan)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_errorInfo->Reset();
        folder->WriteResource("img/rcLoading.rcan", c.bytes);
        RcanFile rcan;
        EXPECT_FALSE(rcan.ShowLoading());
        EXPECT_STREQ(g_errorInfo->GetText(), c.message);
        EXPECT_EQ(Headless_PresentCount(), 0);
        // Every pixel is still 0: a rejected file must not even paint its background colour.
        EXPECT_EQ(CountOf(0), BufferWidth() * BufferHeight());
    }
}

TEST_F(RcanTest, MoreThan255RecordsAreCut) {
    std::vector<std::array<uint8_t, 4>> records(300, {0, 0, 1, 1});
    folder->WriteResource("img/rcLoading.rcan", Rcan(10, 10, records));
    RcanFile rcan;
    ASSERT_TRUE(rcan.ShowLoading());
    // The end mark here follows all 300 records, and the file still loads with the surplus
    // dropped.
    EXPECT_EQ(rcan.GetRecordCount(), 255);
}

TEST_F(RcanTest, AMissingFileFailsQuietlyAndTheWallpaperStandsIn) {
    RcanFile rcan;
    // Unlike a damaged file, an absent one sets no error, so the caller can go on to the
    // wallpaper.
    EXPECT_FALSE(rcan.ShowLoading());
    EXPECT_FALSE(g_errorInfo->IsSet());
    EXPECT_FALSE(rcan.ShowWallpaper());
    EXPECT_FALSE(g_errorInfo->IsSet());

    std::vector<uint32_t> wall(480 * 240, 0x00FF00);
    wall[0] = 0xFF00FF;
    wall[1] = 0x123456; // column 1 of row 0 gives the surround colour
    for (int y = 0; y < 240; ++y) {
        // The middle 320 of 480 columns are shown, which cuts (480 - 320) / 2 = 80 from the left;
        // the red column marks the first one kept.
        wall[(size_t)(y * 480 + 80)] = 0xFF0000;
    }
    WritePicture("wallpaper", 480, 240, wall);
    ASSERT_TRUE(rcan.ShowWallpaper());
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u); // column 80 of the picture lands at 0
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(Pixel(5, 300), 0x123456u); // below the picture: the surround
    EXPECT_EQ(g_draw->GetTexture(1)->GetSurface(), 1);
}

} // namespace

// The debug overlay: F1 pages, the held error on every page, the frame count a second.
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/sprite_queue.h"
#include "game/debug_overlay.h"
#include "platform/headless/headless.h"
#include "support/test_env.h"

#include <cstring>
#include <vector>

namespace {

// Presses F1 through window messages, moves a simulated clock and reads back the glyphs the
// overlay queued on texture 5. A test picks a page by key or by setting g_debugMode, calls Frame
// for one overlay pass, then counts glyphs, so the length and the height of a text stand in for
// its content. The page number, the held error, the tick and g_draw are globals, so they have to
// be set before the Frame that is meant to see them.
constexpr int VK_F1 = 0x70;

class DebugOverlayTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_draw = new QvDraw(10, 3);
        g_draw->CreateTexture(5, 4095, 320, 240);
        g_draw->SetGrid(5, 8, 12);
        g_draw->SetFont(5, 8, 5);
        g_debugMode = 0;
        WinInput_Reset();
    }
    // g_draw is a global this fixture owns: it is deleted and set to null before the base class
    // tears down. The key state and page go back to zero so that a key left down does not reach
    // the next test.
    void TearDown() override {
        WinInput_Reset();
        g_debugMode = 0;
        delete g_draw;
        g_draw = nullptr;
        HeadlessTest::TearDown();
    }
    static void F1(bool down) {
        WinInput_OnMessage(nullptr, down ? PLAT_MSG_KEYDOWN : PLAT_MSG_KEYUP, VK_F1);
    }
    // One overlay call on empty queues; the glyphs it queued.
    static std::vector<TexItem> Frame() {
        // Clearing first makes the queued count that of this call alone. The items are copied into
        // a vector because the next Frame clears the queue they came from.
        g_draw->ClearQueues();
        DebugOverlay_Draw();
        const TexItem* items = g_draw->GetTexture(5)->GetItems();
        return std::vector<TexItem>(items, items + g_draw->GetQueuedCount(5));
    }
};

TEST_F(DebugOverlayTest, F1AdvancesThePageOncePerPress) {
    F1(true);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(g_debugMode, 1) << "held: one step";
    // Each release gets a frame of its own, so the overlay sees the key up before the next press.
    // The seventh press gives 7 % 7 = 0, which wraps back to the page that shows nothing without
    // an error.
    for (int page = 2; page <= 7; ++page) {
        F1(false);
        Frame();
        F1(true);
        Frame();
        EXPECT_EQ(g_debugMode, page % 7);
    }
}

TEST_F(DebugOverlayTest, AHeldErrorShowsOnEveryPage) {
    g_errorInfo->Set("boom");
    for (int8_t page = 0; page <= 6; ++page) {
        SCOPED_TRACE(page);
        g_debugMode = page;
        const std::vector<TexItem> glyphs = Frame();
        int atErrorLine = 0;
        for (const TexItem& g : glyphs) {
            // A text line is 12 high, so y 148 to 159 is one line, and other text of the page
            // falls outside the count.
            atErrorLine += g.y >= 148 && g.y < 160 ? 1 : 0;
        }
        EXPECT_EQ(atErrorLine, 4) << "the message's four glyphs at y 148";
    }
    g_errorInfo->Reset();
    g_debugMode = 0;
    EXPECT_TRUE(Frame().empty()) << "page 0 without an error draws nothing";
}

TEST_F(DebugOverlayTest, FramesASecondCountOnlyOnTheirPageAndStopAt999) {
    g_debugMode = 2;
    Headless_SetTick(5000);
    EXPECT_EQ(Frame().size(), 1u) << "0 until a full second has passed";
    for (int i = 0; i < 1500; ++i) {
        Frame();
    }
    Headless_AdvanceTick(1000);
    // The frames counted are the first one, the 1500 of the loop and this one, 1502 in all. The
    // display stops at 999, hence three glyphs.
    EXPECT_EQ(Frame().size(), 3u) << "1502 frames show as 999";
    g_debugMode = 0;
    for (int i = 0; i < 50; ++i) {
        Frame();
    }
    g_debugMode = 2;
    for (int i = 0; i < 8; ++i) {
        Frame();
    }
    Headless_AdvanceTick(1000);
    // Eight frames and this one give 9, a single digit. Had the 50 frames on page 0 been counted
    // too, the sum of 59 would take two glyphs.
    EXPECT_EQ(Frame().size(), 1u) << "nine frames counted on the page, none off it";
}

TEST_F(DebugOverlayTest, TheQueuePageCountsTheOverlaysOwnGlyphs) {
    g_errorInfo->Set("ab");
    g_debugMode = 4;
    const std::vector<TexItem> glyphs = Frame();
    // Time text, "ab", "FC: 0" .. "MP: 0" come before "Fo: n": n counts them all.
    const int before = (int)std::strlen(g_errorInfo->GetTimeText()) + 2 + 4 * 4;
    int foDigits = 0;
    for (const TexItem& g : glyphs) {
        foDigits += g.y >= 80 && g.y < 92 ? 1 : 0;
    }
    EXPECT_EQ(foDigits, 4 + (before >= 10 ? 2 : 1)) << "\"Fo: \" and the count " << before;
}

} // namespace

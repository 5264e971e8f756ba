/*
 * Tests the application shell on the headless back end: frame pacing, screen modes, window
 * placement, mouse and key messages, the language check and whole runs of WinMain. The window
 * tests share a fixture that makes the real window and menu, then send or post messages and read
 * the globals and the back end's records. Many tests walk a table whose rows set their inputs
 * afresh, while the pacer's rows build on one another. The whole-run tests hand control to
 * WinMain, so a hook called from its waits posts the close message that ends the run.
 */
#include "app/app_shell.h"
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "game/game_main.h"
#include "platform/headless/headless.h"
#include "support/test_env.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

constexpr int VK_CONTROL = 0x11;

// A window made as the start-up makes it, with the menu loaded.
class MainWindowTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_magnification = 2;
        // The base fixture starts with widescreen on; it is off here, so the first widescreen
        // command turns it on.
        g_widescreen = 0;
        g_fullScreen = 0;
        g_mobileUi = 0;
        g_pixelGrid = 0;
        g_windowRequest = 0;
        g_pointerDown = 0;
        // A stamp of 0 lies far behind any later clock value, so the first wait restarts the
        // schedule.
        g_frameStamp = 0;
        g_lastTick = 0;
        // The pacer tests' numbers are built on this interval of 17 ms.
        g_frameInterval = 17;
        g_focusTaken = 0;
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(MakeMainWindow());
        WindowRect_SetFolder(g_tempFolder);
        WinInput_Reset();
    }
    void TearDown() override {
        FreeMainWindow();
        // Unset before the base fixture frees the temp folder string that was handed over in
        // SetUp.
        WindowRect_SetFolder(nullptr);
        HeadlessTest::TearDown();
    }
    PlatRect Rect() {
        PlatRect r;
        Plat_GetWindowRect(g_hwnd, &r);
        return r;
    }
    // Dispatches what is waiting, so that effects of posted messages are in place and a later peek
    // sees only newer ones.
    void DrainQueue() {
        PlatMsg m;
        while (Plat_PeekMessage(&m, true)) {
            Plat_DispatchMessage(&m);
        }
    }
};

// With an interval of 17, a wait from stamp 1001 ends at 1018. At tick 1057 the next due time,
// 1035, has passed: the stamp still moves by just one interval, to 1035, and then to 1052, while
// the clock gains one tick a call. The due time 1069 is then ahead again. At 1069 + 85 = 1154 the
// gap is five intervals, and the stamp jumps to the present.
TEST_F(MainWindowTest, PacerKeepsScheduleCatchesUpAndResynchronises) {
    struct Step {
        uint32_t tickAtCall; // 0: wherever the clock is
        uint32_t expectTickAfter;
        uint32_t expectStamp;
    };
    // The first call restarts the schedule; a frame two intervals late is followed by short waits until
    // the schedule has caught up; five or more late restarts it from the present.
    const Step steps[] = {
        {1000, 1001, 1001},          // first call: stamp 0 is far behind
        {0, 1018, 1018},             // on time: one interval
        {1018 + 34 + 5, 1058, 1035}, // two intervals late: one sleep
        {0, 1059, 1052},             // still behind: one sleep
        {0, 1069, 1069},             // caught up: waits again
        {1069 + 5 * 17, 1155, 1155}, // five late: resynchronised
    };
    // The rows share one clock and one stamp, so their order matters; a row cannot be moved or run
    // alone.
    for (const Step& s : steps) {
        if (s.tickAtCall) {
            Headless_SetTick(s.tickAtCall);
        }
        // The asserts stop at the first refused wait, since the following rows would only repeat
        // the failure.
        ASSERT_TRUE(MainWindow_WaitFrame());
        EXPECT_EQ(Plat_GetTickCount(), s.expectTickAfter);
        EXPECT_EQ(g_frameStamp, s.expectStamp);
    }
}

// The clock is 16 below the 32-bit wrap, so 17 ms later it reads 1. A plain comparison of due time
// and clock would take 1 as long past.
TEST_F(MainWindowTest, PacerIsWrapSafeNearTheTopOfTheClock) {
    g_frameStamp = 0xFFFFFFF0u;
    Headless_SetTick(0xFFFFFFF0u);
    ASSERT_TRUE(MainWindow_WaitFrame());
    EXPECT_EQ(Plat_GetTickCount(), 0x00000001u); // 17 ms later, across the wrap
    EXPECT_EQ(g_frameStamp, 0x00000001u);
    // The new interval counts from the next wait: 1 + 20 = 21.
    g_frameInterval = 20;
    ASSERT_TRUE(MainWindow_WaitFrame());
    EXPECT_EQ(Plat_GetTickCount(), 21u);
}

TEST_F(MainWindowTest, PacerStopsAtTheQuitMessage) {
    Plat_PostQuitMessage(0);
    // False tells the caller to leave its loop; the quit message alone is enough for that.
    EXPECT_FALSE(MainWindow_WaitFrame());
}

// The window is 320 logical pixels wide, or 480 with widescreen, and 240 high, or 480 with the
// mobile layout, each times the magnification. So magnification 4 with widescreen gives 1920 by
// 960, and 3 with the mobile layout gives 960 by 1440. Full screen is refused in both of those
// layouts, and choosing a magnification leaves full screen.
TEST_F(MainWindowTest, ApplyScreenModeTable) {
    struct Case {
        // Command 0 applies the present globals without a menu choice.
        int command;
        int mag;
        bool wide, mobile, full;
        int expectMag;
        bool expectFull;
        bool fullEnabled;
        int expectWidth, expectHeight; // 0: full screen, not checked
        int expectScreenWidth;
        int checkedMag = 0; // the marked magnification entry when it is not expectMag
    } cases[] = {
        {0, 2, false, false, false, 2, false, true, 640, 480, 320},
        {MENU_ID_MAG1, 2, false, false, false, 1, false, true, 320, 240, 320},
        {MENU_ID_MAG3, 2, false, true, false, 3, false, false, 960, 1440, 320},
        {MENU_ID_MAG4, 2, true, false, false, 4, false, false, 1920, 960, 480},
        {MENU_ID_FULL_SCREEN, 1, false, false, false, 2, true, true, 0, 0, 320, 1}, // the mark stays on 1
        {MENU_ID_FULL_SCREEN, 2, true, false, false, 2, false, false, 960, 480, 480},
        {MENU_ID_FULL_SCREEN, 2, false, true, false, 2, false, false, 640, 960, 320},
        {MENU_ID_FULL_SCREEN, 2, false, false, true, 2, false, true, 640, 480, 320},
        {MENU_ID_MAG2, 2, false, false, true, 2, false, true, 640, 480, 320},
        {MENU_ID_MAG1, 2, false, false, true, 1, false, true, 320, 240, 320},
        {0, 5, false, false, false, 5, false, true, 1600, 1200, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " mag " << c.mag << " wide " << c.wide
                                        << " mobile " << c.mobile << " full " << c.full);
        // All four inputs are written for each row, because the call changes some of them and the
        // next row would inherit the result.
        g_magnification = (int8_t)c.mag;
        g_widescreen = c.wide;
        g_mobileUi = c.mobile;
        g_fullScreen = c.full;
        MainWindow_ApplyScreenMode(c.command);
        EXPECT_EQ(g_magnification, c.expectMag);
        EXPECT_EQ(g_fullScreen != 0, c.expectFull);
        EXPECT_EQ(Plat_IsMenuItemEnabled(g_hmenuMain, MENU_ID_FULL_SCREEN), c.fullEnabled);
        EXPECT_EQ(Plat_IsMenuItemChecked(g_hmenuMain, MENU_ID_FULL_SCREEN), c.expectFull);
        const int magIds[] = {MENU_ID_MAG1, MENU_ID_MAG2, MENU_ID_MAG3, MENU_ID_MAG4};
        // The four entries act as one choice: one is marked, or none when the magnification is 5,
        // which has no entry here.
        for (int m = 1; m <= 4; ++m) {
            EXPECT_EQ(Plat_IsMenuItemChecked(g_hmenuMain, magIds[m - 1]),
                      m == (c.checkedMag ? c.checkedMag : c.expectMag))
                << m;
        }
        // Rows that end in full screen carry 0, as their size depends on the display.
        if (c.expectWidth) {
            PlatRect r = Rect();
            EXPECT_EQ(r.right - r.left, c.expectWidth);
            EXPECT_EQ(r.bottom - r.top, c.expectHeight);
            EXPECT_EQ(Plat_IsMenuItemChecked(g_hmenuMain, MENU_ID_WIDESCREEN), c.wide);
            EXPECT_EQ(Plat_IsMenuItemChecked(g_hmenuMain, MENU_ID_MOBILE_UI), c.mobile);
            // The three widths must change together; a mode change that missed one would leave
            // screens of different widths.
            EXPECT_EQ(g_screenWidths[0], c.expectScreenWidth);
            EXPECT_EQ(g_screenWidths[1], c.expectScreenWidth);
            EXPECT_EQ(g_screenWidths[2], c.expectScreenWidth);
        }
    }
}

// The commands build on each other: the last height is 480 logical pixels of the mobile layout
// times the fixture's magnification 2, which is 960.
TEST_F(MainWindowTest, MenuCommandsToggleAndApply) {
    Plat_SendMessage(g_hwnd, PLAT_MSG_COMMAND, MENU_ID_PIXEL_GRID, 0);
    EXPECT_EQ(g_pixelGrid, 1);
    EXPECT_TRUE(Plat_IsMenuItemChecked(g_hmenuMain, MENU_ID_PIXEL_GRID));
    Plat_SendMessage(g_hwnd, PLAT_MSG_COMMAND, MENU_ID_WIDESCREEN, 0);
    EXPECT_EQ(g_widescreen, 1);
    EXPECT_EQ(g_screenWidths[0], 480);
    Plat_SendMessage(g_hwnd, PLAT_MSG_COMMAND, MENU_ID_MOBILE_UI, 0);
    EXPECT_EQ(Rect().bottom - Rect().top, 960);
    Plat_SendMessage(g_hwnd, PLAT_MSG_COMMAND, MENU_ID_MINIMIZE, 0);
    EXPECT_TRUE(Plat_IsMinimized(g_hwnd));
}

// The file holds one signed byte of magnification, then the full-screen value in four
// little-endian bytes. Magnifications from 1 to 5 are accepted and others become 2. A short file
// also gives 2 and windowed mode, but returns false, while a missing file counts as success.
TEST_F(MainWindowTest, ScreenModeFileTable) {
    struct Case {
        std::vector<uint8_t> bytes; // empty: no file
        bool expectResult;
        int expectMag;
        int expectFull;
    } cases[] = {
        {{}, true, 3, 1}, // missing: current values kept
        {{4, 0, 0, 0, 0}, true, 4, 0},
        {{1, 1, 0, 0, 0}, true, 1, 1},
        {{5, 0, 0, 0, 0}, true, 5, 0}, // 5 is kept although the menu offers 1 to 4
        {{6, 0, 0, 0, 0}, true, 2, 0},
        {{0, 0, 0, 0, 0}, true, 2, 0},
        {{0xFF, 0, 0, 0, 0}, true, 2, 0}, // signed: -1
        {{3, 1, 0}, false, 2, 0},         // short
    };
    for (const Case& c : cases) {
        // Removes the previous row's file, or the row without a file would read that one.
        std::filesystem::remove(folder->Resource("profile/main.screen_mode"));
        if (!c.bytes.empty()) {
            folder->WriteResource("profile/main.screen_mode", c.bytes);
        }
        // Neither 3 nor 1 is a fallback value (2 and 0), so kept values can be told from reset
        // ones.
        g_magnification = 3;
        g_fullScreen = 1;
        EXPECT_EQ(MainWindow_LoadScreenMode(), c.expectResult);
        EXPECT_EQ(g_magnification, c.expectMag);
        EXPECT_EQ(g_fullScreen, c.expectFull);
    }
    g_magnification = 4;
    // Four different bytes make the order in the file visible: 4, 3, 2, 1 after the magnification
    // byte.
    g_fullScreen = 0x01020304;
    MainWindow_SaveScreenMode();
    EXPECT_EQ(folder->ReadResource("profile/main.screen_mode"), (std::vector<uint8_t>{4, 4, 3, 2, 1}));
}

// The largest allowed left edge is 1000 - 640 = 360 and the largest top 800 - 480 = 320, which is
// where a window saved at 900, 700 ends up. In the last row right minus left is 4294967295, more
// than a signed 32-bit number holds, so the loader has to cope with extreme edges.
TEST_F(MainWindowTest, WindowRectIsClampedIntoTheWorkArea) {
    Headless_SetWorkArea({0, 0, 1000, 800});
    Headless_SetMetrics({1000, 800, 100, 50, 1200, 900});
    struct Case {
        PlatRect saved;
        int32_t show;
        PlatRect expect; // the position; the size stays the window's own (no resize)
        bool maximized;
    } cases[] = {
        {{10, 20, 650, 500}, 1, {10, 20, 0, 0}, false},
        {{-50, -30, 590, 450}, 1, {0, 0, 0, 0}, false},
        {{900, 700, 1540, 1180}, 1, {360, 320, 0, 0}, false},
        {{100, 100, 110, 110}, 1, {100, 100, 0, 0}, false}, // enlarged to the minimum, still inside
        {{0, 0, 5000, 5000}, 3, {0, 0, 0, 0}, true},        // the maximum: its top-left corner stays inside
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // Returns the window to a normal 640 by 480 first, so the maximised row does not affect
        // the one after it.
        Plat_ShowWindow(g_hwnd, PLAT_SHOW_NORMAL);
        Plat_SetWindowPos(g_hwnd, 0, 0, 640, 480, 0);
        std::vector<uint8_t> bytes;
        for (int32_t v : {c.saved.left, c.saved.top, c.saved.right, c.saved.bottom, c.show}) {
            for (int i = 0; i < 4; ++i) {
                // The cast to unsigned gives negative edges a defined byte pattern: -50 is written
                // as CE FF FF FF.
                bytes.push_back((uint8_t)((uint32_t)v >> (8 * i)));
            }
        }
        WriteFileBytes(std::string(g_tempFolder) + "/main.rect", bytes);
        ASSERT_TRUE(WindowRect_Load(g_hwnd, "main.rect", false));
        PlatPlacement p;
        Plat_GetWindowPlacement(g_hwnd, &p);
        EXPECT_EQ(p.normalPosition.left, c.expect.left) << c.saved.left;
        EXPECT_EQ(p.normalPosition.top, c.expect.top) << c.saved.top;
        // The saved sizes differ from 640 in some rows, so this shows that loading without resize
        // leaves the width alone.
        EXPECT_EQ(p.normalPosition.right - p.normalPosition.left, 640);
        EXPECT_EQ(p.showCommand == PLAT_SHOW_MAXIMIZED, c.maximized);
    }
}

// First there is no file, then one of 8 bytes where 20 are needed; both must be refused.
TEST_F(MainWindowTest, WindowRectFileShortOrMissingIsRefused) {
    EXPECT_FALSE(WindowRect_Load(g_hwnd, "main.rect", false));
    WriteFileBytes(std::string(g_tempFolder) + "/main.rect", {1, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_FALSE(WindowRect_Load(g_hwnd, "main.rect", false));
}

TEST_F(MainWindowTest, WindowRectRoundTrips) {
    Plat_SetWindowPos(g_hwnd, 30, 40, 640, 480, 0);
    ASSERT_TRUE(WindowRect_Save(g_hwnd, "main.rect"));
    auto bytes = ReadFileBytes(std::string(g_tempFolder) + "/main.rect");
    // Four edges and the show command, four bytes each.
    ASSERT_EQ(bytes.size(), 20u);
    // Moves the window away, so that finding it at 30, 40 again can only come from the load.
    Plat_SetWindowPos(g_hwnd, 300, 300, 640, 480, 0);
    ASSERT_TRUE(WindowRect_Load(g_hwnd, "main.rect", true));
    EXPECT_EQ(Rect().left, 30);
    EXPECT_EQ(Rect().top, 40);
    // Without a folder there is no place to write, and saving reports false.
    WindowRect_SetFolder(nullptr);
    EXPECT_FALSE(WindowRect_Save(g_hwnd, "main.rect"));
}

TEST_F(MainWindowTest, CentringUsesTheWorkAreaAndPostsARestore) {
    Headless_SetWorkArea({0, 0, 1000, 800});
    Plat_SetWindowPos(g_hwnd, 5, 5, 640, 480, 0);
    // Clears older messages, so the one peeked below is the one that centring posted.
    DrainQueue();
    WindowRect_Center(g_hwnd);
    // (1000 - 640) / 2 = 180 across, and (800 - 480) / 2 = 160 down.
    EXPECT_EQ(Rect().left, 180);
    EXPECT_EQ(Rect().top, 160);
    EXPECT_TRUE(Plat_IsWindowVisible(g_hwnd));
    PlatMsg m;
    ASSERT_TRUE(Plat_PeekMessage(&m, true));
    EXPECT_EQ(m.message, (uint32_t)PLAT_MSG_SIZE);
    EXPECT_EQ(m.wParam, (uintptr_t)PLAT_SIZE_RESTORED);
    // Larger than the work area: the top-left corner (the game view) stays inside it.
    Headless_SetWorkArea({100, 50, 1380, 1010});
    Plat_SetWindowPos(g_hwnd, 0, 0, 1440, 1440, 0);
    // The area is 1280 by 960. Plain centring would give 100 - 80 = 20 and 50 - 240 = -190, both
    // outside, so the area's own corner is used.
    WindowRect_Center(g_hwnd);
    EXPECT_EQ(Rect().left, 100);
    EXPECT_EQ(Rect().top, 50);
    // Without a work area, the display's bounds.
    Headless_FailWorkArea(true);
    Headless_SetMetrics({1280, 960, 136, 39, 1280, 960});
    Plat_SetWindowPos(g_hwnd, 0, 0, 640, 480, 0);
    WindowRect_Center(g_hwnd);
    // Half of what remains of 1280 by 960 around a window of 640 by 480.
    EXPECT_EQ(Rect().left, 320);
    EXPECT_EQ(Rect().top, 240);
    // A hidden window is placed but stays hidden when asked.
    Plat_ShowWindow(g_hwnd, PLAT_SHOW_HIDE);
    WindowRect_Center(g_hwnd, false);
    EXPECT_FALSE(Plat_IsWindowVisible(g_hwnd));
}

// The key is queued before the pump runs, so a pump that returned right after the request would
// leave it unread.
TEST_F(MainWindowTest, WindowRequestIsAppliedByTheNextPumpWithoutEatingMessages) {
    g_windowRequest = WINDOW_REQUEST_PIXEL_GRID;
    Headless_PostInput(PLAT_MSG_KEYDOWN, 'A', 0);
    ASSERT_TRUE(MainWindow_PumpMessages());
    EXPECT_EQ(g_pixelGrid, 1);
    // The request is cleared once applied; left set, it would toggle the grid again at the next
    // pump.
    EXPECT_EQ(g_windowRequest, 0);
    EXPECT_TRUE(WinInput_IsKeyDown('A')); // the message that came with it is handled too
    // With nothing in the queue the request still takes effect.
    g_windowRequest = WINDOW_REQUEST_MAGNIFICATION;
    // The request carries no value: the new magnification is written first and the pump applies
    // it, here 320 * 3 = 960 pixels wide.
    g_magnification = 3;
    ASSERT_TRUE(MainWindow_PumpMessages());
    EXPECT_TRUE(Plat_IsMenuItemChecked(g_hmenuMain, MENU_ID_MAG3));
    EXPECT_EQ(Rect().right - Rect().left, 960);
}

TEST_F(MainWindowTest, CloseRequestSavesAndQuits) {
    g_windowRequest = WINDOW_REQUEST_CLOSE;
    // The pump ends the loop with false, and by then both files must have been written.
    EXPECT_FALSE(MainWindow_PumpMessages());
    EXPECT_TRUE(std::filesystem::exists(std::string(g_tempFolder) + "/main.rect"));
    EXPECT_TRUE(folder->ResourceExists("profile/main.screen_mode"));
}

// In a window, a left press drags unless the mobile layout is on, and there holding Ctrl brings
// dragging back. In full screen a press is a touch, whatever the other two say.
TEST_F(MainWindowTest, LeftPressDragsOrTouches) {
    struct Case {
        bool mobile, ctrl, full;
        bool drags;
    } cases[] = {
        {false, false, false, true}, {true, true, false, true}, {true, false, false, false},
        {false, false, true, false}, {true, true, true, false},
    };
    for (const Case& c : cases) {
        g_mobileUi = c.mobile;
        g_fullScreen = c.full;
        WinInput_Reset();
        if (c.ctrl) {
            WinInput_OnMessage(g_hwnd, PLAT_MSG_KEYDOWN, VK_CONTROL);
        }
        // The count runs on over the rows, so the difference is compared.
        int before = Headless_DragCount();
        Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONDOWN, 0, Plat_MakePoint(10, 10));
        // Delivers whatever the press posted before the drag count is read.
        DrainQueue();
        EXPECT_EQ(Headless_DragCount() - before, c.drags ? 1 : 0);
        // A press either drags or touches: the pointer flag is set exactly when no drag was begun.
        EXPECT_EQ(g_pointerDown, c.drags ? 0 : 1);
        Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONUP, 0, Plat_MakePoint(10, 10));
        EXPECT_EQ(g_pointerDown, 0);
    }
}

// The list's pointer 0 stands for a key's touch and pointer 1 for the mouse's. A release has to go
// by which pointer the mouse made; looking for the nearest one would lift the key's touch in each
// part of this test.
TEST_F(MainWindowTest, AMouseReleaseLiftsOnlyWhatTheMousePressed) {
    PointerList list(320, 480);
    g_pointerList = &list;
    ASSERT_TRUE(list.Press(5, 5)); // a key's touch at the place the mouse goes up
    // Without "Mobile UI" a click drags the window and makes no touch: its release lifts nothing.
    g_mobileUi = 0;
    Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONDOWN, 0, Plat_MakePoint(10, 10));
    DrainQueue();
    Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONUP, 0, Plat_MakePoint(10, 10));
    EXPECT_EQ(list.GetCount(), 1);
    // A touch moves and lifts its own pointer, even when it goes up beside another.
    g_mobileUi = 1;
    Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONDOWN, 0, Plat_MakePoint(200, 200));
    Plat_SendMessage(g_hwnd, PLAT_MSG_MOUSEMOVE, 0, Plat_MakePoint(6, 6));
    // The mouse has moved close to the key's touch, which must stay where it was.
    EXPECT_EQ(list.GetPoint(0)->x, 5);
    EXPECT_NE(list.GetPoint(1)->x, list.GetPoint(1)->pressX) << "the mouse's own pointer moved";
    Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONUP, 0, Plat_MakePoint(6, 6));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetPoint(0)->x, 5);
    // A refused press (five pointers down) lifts nothing when it is released.
    for (int i = 0; i < 4; ++i) {
        // Four more presses fill the list to five, so the mouse press that follows is refused.
        list.Press(50.0f + i, 50.0f);
    }
    Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONDOWN, 0, Plat_MakePoint(100, 100));
    Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONUP, 0, Plat_MakePoint(100, 100));
    EXPECT_EQ(list.GetCount(), 5);
    // A touch made in a list that a restart replaced lifts nothing in the new one.
    list.Release(50, 50);
    // One place was freed just before, so this press is accepted and belongs to the old list.
    Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONDOWN, 0, Plat_MakePoint(100, 100));
    PointerList fresh(320, 480);
    g_pointerList = &fresh;
    // Placed near the coming release, so a lookup by distance would wrongly lift it.
    fresh.Press(1, 1);
    Plat_SendMessage(g_hwnd, PLAT_MSG_LBUTTONUP, 0, Plat_MakePoint(2, 2));
    EXPECT_EQ(fresh.GetCount(), 1);
    // Both lists are locals, so the global must let go of them before the test returns.
    g_pointerList = nullptr;
}

// A position is the client point minus the offset, divided by the magnification: (420 - 320) / 2 =
// 50 and (260 - 60) / 2 = 100. Halves are kept, as 51 / 2 = 25.5 shows. When rotated, x comes from
// the client's y, and y is 480 minus the scaled client x: 480 - 100 / 2 = 430.
TEST_F(MainWindowTest, MousePositionsBecomeLogicalPixels) {
    struct Case {
        int mag;
        int offsetX, offsetY; // where the buffer is presented in the window
        bool rotated;
        int cx, cy;
        float x, y;
    } cases[] = {
        {1, 0, 0, false, 100, 50, 100, 50},
        {2, 0, 0, false, 100, 51, 50, 25.5f},
        {3, 0, 0, false, 300, 600, 100, 200},
        {2, 320, 60, false, 420, 260, 50, 100}, // full screen with the buffer centred
        {1, 0, 0, true, 100, 50, 50, 380},
        {2, 0, 0, true, 100, 50, 25, 430},
    };
    // HeadlessTest::SetUp does not assign this global itself, so the test puts the old value back.
    int8_t savedMag = g_surfaceMagnification;
    for (const Case& c : cases) {
        g_surfaceMagnification = (int8_t)c.mag;
        g_windowOffset[0] = c.offsetX;
        g_windowOffset[1] = c.offsetY;
        g_rotated = c.rotated;
        float x = 0, y = 0;
        MainWindow_ClientToGame(Plat_MakePoint(c.cx, c.cy), &x, &y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
    g_surfaceMagnification = savedMag;
    g_windowOffset[0] = g_windowOffset[1] = 0;
    g_rotated = 0;
}

TEST_F(MainWindowTest, RightClickOpensTheMenuAndItsChoiceArrivesAsCommand) {
    // The choice is set up beforehand, because the menu is opened and answered inside the
    // right-click message.
    Headless_SetMenuChoice(MENU_ID_MAG1);
    Plat_SendMessage(g_hwnd, PLAT_MSG_RBUTTONDOWN, 0, Plat_MakePoint(5, 6));
    EXPECT_EQ(Headless_MenuOpenCount(), 1);
    // The choice takes effect when the queue is pumped, like a command from the window's own menu.
    ASSERT_TRUE(MainWindow_PumpMessages());
    EXPECT_EQ(g_magnification, 1);
    // A greyed entry cannot be chosen.
    g_mobileUi = 1;
    // Applying the mode greys the full-screen entry for the mobile layout; setting the global
    // alone would leave the menu as it was.
    MainWindow_ApplyScreenMode(0);
    Headless_SetMenuChoice(MENU_ID_FULL_SCREEN);
    Plat_SendMessage(g_hwnd, PLAT_MSG_RBUTTONDOWN, 0, Plat_MakePoint(5, 6));
    ASSERT_TRUE(MainWindow_PumpMessages());
    EXPECT_EQ(g_fullScreen, 0);
}

// Separators are read as id -1, so the list checks that one is left between Minimize and Close as
// well as the order of the entries.
TEST_F(MainWindowTest, SystemMenuLosesSizeAndMaximise) {
    MainWindow_TrimSystemMenu(g_hwnd);
    PlatMenu* menu = Plat_GetSystemMenu(g_hwnd);
    std::vector<int> ids;
    for (int i = 0; i < Plat_GetMenuItemCount(menu); ++i) {
        ids.push_back(Plat_GetMenuItemId(menu, i));
    }
    EXPECT_EQ(ids, (std::vector<int>{(int)PLAT_SC_RESTORE, (int)PLAT_SC_MOVE, (int)PLAT_SC_MINIMIZE, -1,
                                     (int)PLAT_SC_CLOSE}));
}

// A key let go while the window has no focus sends it no key-up, so without clearing the table the
// key would stay held.
TEST_F(MainWindowTest, KeyTableIsClearedOnRestoreAndOnFocusLoss) {
    Plat_SendMessage(g_hwnd, PLAT_MSG_KEYDOWN, 'Z', 0);
    EXPECT_TRUE(WinInput_IsKeyDown('Z'));
    Plat_SendMessage(g_hwnd, PLAT_MSG_KILLFOCUS, 0, 0);
    EXPECT_FALSE(WinInput_IsKeyDown('Z'));

    g_focusTaken = 1;
    Plat_ShowWindow(g_hwnd, PLAT_SHOW_MINIMIZED);
    EXPECT_EQ(g_focusTaken, 0);
    // Pressed while minimised, so the restore has something to clear.
    Plat_SendMessage(g_hwnd, PLAT_MSG_KEYDOWN, 'Z', 0);
    Plat_ShowWindow(g_hwnd, PLAT_SHOW_NORMAL);
    EXPECT_EQ(g_focusTaken, 1);
    EXPECT_FALSE(WinInput_IsKeyDown('Z'));
    // A second restore without a minimise between takes nothing.
    Plat_SendMessage(g_hwnd, PLAT_MSG_KEYDOWN, 'Z', 0);
    // The focus flag is already 1, so this message must leave held keys alone; otherwise a
    // repeated restore would drop them.
    Plat_SendMessage(g_hwnd, PLAT_MSG_SIZE, PLAT_SIZE_RESTORED, 0);
    EXPECT_TRUE(WinInput_IsKeyDown('Z'));
}

// With no program available nothing is started and the result is false; the launch list holds the
// program with its arguments.
TEST_F(MainWindowTest, VolumeControlStartsAnInstalledMixer) {
    EXPECT_FALSE(MainWindow_OpenVolumeControl(g_hwnd));
    Headless_SetAvailablePrograms({"gnome-control-center"});
    EXPECT_TRUE(MainWindow_OpenVolumeControl(g_hwnd));
    ASSERT_EQ(Headless_Launches().size(), 1u);
    EXPECT_EQ(Headless_Launches()[0], (std::vector<std::string>{"gnome-control-center", "sound"}));
}

TEST(WinInputTest, TriggersAndReleases) {
    // A plain TEST has no fixture, so the shared key table is reset here and again at the end.
    WinInput_Reset();
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, 'Q'); // a key-up alone leaves the key released
    EXPECT_FALSE(WinInput_IsKeyDown('Q'));
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, 'Q');
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, 300); // out of range: ignored
    // The update turns the key state into triggers: a key held over two updates counts as
    // triggered in the first one only.
    WinInput_Update();
    EXPECT_TRUE(WinInput_IsKeyTriggered('Q'));
    WinInput_Update();
    EXPECT_FALSE(WinInput_IsKeyTriggered('Q'));
    EXPECT_TRUE(WinInput_IsKeyDown('Q'));
    EXPECT_FALSE(WinInput_IsKeyDown(-1));
    EXPECT_FALSE(WinInput_IsKeyDown(256));
    // The wheel movement sits in the upper 16 bits, so -240 travels as 0xFF10. That is two
    // notches, yet the result is -1: only the direction is kept, for one update.
    WinInput_OnWheel(nullptr, (uintptr_t)(uint16_t)-240 << 16);
    WinInput_Update();
    EXPECT_EQ(WinInput_GetWheel(), -1);
    WinInput_Update();
    EXPECT_EQ(WinInput_GetWheel(), 0);
    WinInput_Reset();
}

class LanguageCheckTest : public HeadlessTest {};

TEST_F(LanguageCheckTest, MissingResidentScriptFallsBackToEnglish) {
    g_langSetting = new LangSetting;
    // Saves index 1 first, so that the 0 found in the file afterwards proves that the fallback was
    // saved too.
    g_langSetting->SetIndexAndSave(1);
    // The empty resource folder holds no such language, which is what triggers the message.
    g_langSetting->SetFolder("text_XX");
    MainWindow_CheckLanguageFolder();
    ASSERT_EQ(Headless_MessageBoxes().size(), 1u);
    EXPECT_EQ(Headless_MessageBoxes()[0].caption, "Brinnock");
    EXPECT_NE(Headless_MessageBoxes()[0].text.find("text_XX"), std::string::npos);
    EXPECT_NE(Headless_MessageBoxes()[0].text.find("text_EN"), std::string::npos);
    EXPECT_STREQ(g_langSetting->GetFolder(), "text_EN");
    EXPECT_EQ(folder->ReadResource("profile/lang"), (std::vector<uint8_t>{0}));
    // With the script there, nothing is shown.
    folder->WriteResourceText("text_EN/fix.qveve", "");
    MainWindow_CheckLanguageFolder();
    // The record keeps the earlier box, so a count still at 1 means that no new one appeared.
    EXPECT_EQ(Headless_MessageBoxes().size(), 1u);
    // HeadlessTest does not free the language setting, so the test does.
    delete g_langSetting;
    g_langSetting = nullptr;
}

// The whole program on the headless back end: starts, runs frames, and a close request ends it after
// saving the window rectangle and the screen mode.
class WholeRunTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
};

uint32_t g_closeAtTick = 0;
// Runs from the sleep hook and waits for both the due tick and a window to post to. The tick is
// zeroed before posting, so one run gets one close message.
void CloseWhenDue(uint32_t tick) {
    if (g_closeAtTick && tick >= g_closeAtTick && Headless_FirstWindow()) {
        g_closeAtTick = 0;
        Headless_PostInput(PLAT_MSG_CLOSE, 0, 0);
    }
}

// The window's rectangle at every pacer wait once a frame was presented (a new entry when it changed),
// and whether it was always visible then.
std::vector<PlatRect> g_frameRects;
bool g_hiddenAtAFrame = false;
void WatchTheWindow(uint32_t tick) {
    CloseWhenDue(tick);
    PlatWindow* w = Headless_FirstWindow();
    PlatRect r;
    // Waits before the first presented frame are skipped, since the window may still be hidden or
    // moving during the start.
    if (Headless_PresentCount() == 0 || !w || !Plat_GetWindowRect(w, &r)) {
        return;
    }
    // Once set, the flag stays set, so a single hidden frame is enough to fail the check.
    g_hiddenAtAFrame |= !Plat_IsWindowVisible(w);
    if (g_frameRects.empty() || std::memcmp(&g_frameRects.back(), &r, sizeof r) != 0) {
        g_frameRects.push_back(r);
    }
}

// Returns an empty string when there is no log. With several, the last one visited is returned, so
// the callers remove the temp folder before a run.
std::string ReadTodaysLog(const std::string& tempFolder) {
    std::string log;
    for (auto& e : std::filesystem::directory_iterator(tempFolder)) {
        if (e.path().extension() == ".dbg") {
            auto bytes = ReadFileBytes(e.path().string());
            log.assign(bytes.begin(), bytes.end());
        }
    }
    return log;
}

// Each row is a complete run of WinMain from a different state on disk. The window is 960 by 480,
// which is 480 by 240 logical pixels at magnification 2. The hook collects its rectangles while
// the program runs, and the checks afterwards compare them with the place where it was first
// shown.
TEST_F(WholeRunTest, FirstStartsShowOneWindowInPlaceAndTheBoxesTheyNeed) {
    std::vector<uint8_t> settings = {85, 0, 113, 0,  100, 0,  0,  0,  2, 1, 0, 0,
                                     0,  1, 2,   18, 56,  18, 33, 85, 1, 3, 7};
    for (char c : std::string("text_XX")) {
        settings.push_back((uint8_t)c);
    }
    std::vector<uint8_t> rect;
    // The same layout as main.rect in the tests above: four edges, then the show command. The size
    // is already 960 by 480, so only the place differs from the centred one.
    for (int32_t v : {100, 60, 1060, 540, 1}) {
        for (int i = 0; i < 4; ++i) {
            rect.push_back((uint8_t)((uint32_t)v >> (8 * i)));
        }
    }
    struct Case {
        const char* what;
        bool brokenLanguage, savedRect, boxesFail;
        PlatRect place;
    } cases[] = {
        {"a fresh folder", false, false, false, {480, 280, 1440, 760}},
        {"a saved window rectangle", false, true, false, {100, 60, 1060, 540}},
        {"a language folder without its script", true, false, false, {480, 280, 1440, 760}},
        {"the same where no box can be shown", true, false, true, {480, 280, 1440, 760}},
    };
    delete g_errorInfo; // the program makes its own
    g_errorInfo = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes first, so that boxes, shown rectangles and presented frames are counted afresh for
        // each row.
        Headless_Reset();
        // Takes away the rectangle and log of the previous row; a saved rectangle left behind
        // would move the next window.
        std::filesystem::remove_all(folder->Path() + "/temp");
        std::filesystem::remove(folder->Resource("profile/settings.bin"));
        std::filesystem::remove(folder->Resource("profile/lang"));
        if (c.brokenLanguage) {
            folder->WriteResource("profile/settings.bin", settings);
        }
        if (c.savedRect) {
            WriteFileBytes(folder->Path() + "/temp/main.rect", rect);
        }
        Headless_FailMessageBoxes(c.boxesFail);
        g_magnification = 2;
        g_widescreen = 1;
        // The previous run leaves its end state in these globals, and a new run has to begin from
        // 0.
        g_mainLoopState = 0;
        g_frameStamp = 0;
        g_frameRects.clear();
        g_hiddenAtAFrame = false;
        Headless_SetTickStep(1);
        // WinMain returns only after its loop ends, so the close time must be set before the call.
        g_closeAtTick = 1500;
        Headless_SetSleepHook(WatchTheWindow);
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), WINMAIN_RAN);
        const std::string err = testing::internal::GetCapturedStderr();
        Headless_SetSleepHook(nullptr);
        EXPECT_EQ(g_mainLoopState, 2) << "the game ran";

        // Shown once, already in its place and size from the first frame. The screen mode applied after
        // the game's start centres it, so a saved place holds only until then.
        ASSERT_EQ(Headless_ShownRects().size(), 1u);
        const PlatRect& shown = Headless_ShownRects()[0];
        // Compared as vectors, so that a failure prints all four edges.
        EXPECT_EQ(std::vector<int32_t>({shown.left, shown.top, shown.right, shown.bottom}),
                  std::vector<int32_t>({c.place.left, c.place.top, c.place.right, c.place.bottom}));
        // A saved place gives two entries, the saved one and then the centred one; otherwise the
        // window stands in the centre from the first frame.
        ASSERT_EQ(g_frameRects.size(), c.savedRect ? 2u : 1u);
        EXPECT_EQ(std::memcmp(&g_frameRects[0], &shown, sizeof shown), 0);
        const PlatRect centred = {480, 280, 1440, 760};
        EXPECT_EQ(std::memcmp(&g_frameRects.back(), &centred, sizeof centred), 0);
        EXPECT_FALSE(g_hiddenAtAFrame);

        const std::string log = ReadTodaysLog(folder->Path() + "/temp");
        const size_t boxes = Headless_MessageBoxes().size();
        if (!c.brokenLanguage) {
            EXPECT_EQ(boxes, 0u) << "the settings' defaults name \"text_EN\"";
            EXPECT_FLOAT_EQ(g_bgColor[2], 56 / 255.0f);
            EXPECT_EQ(g_frameColor[0], 18);
        } else if (!c.boxesFail) {
            ASSERT_EQ(boxes, 1u);
            EXPECT_EQ(Headless_MessageBoxes()[0].caption, "Brinnock");
            EXPECT_NE(Headless_MessageBoxes()[0].text.find("text_XX"), std::string::npos);
        } else {
            EXPECT_EQ(boxes, 0u);
            // When the box cannot be shown, its text must still reach the user through the error
            // stream, and the log notes the failure.
            EXPECT_NE(err.find("Brinnock: "), std::string::npos) << err;
            EXPECT_NE(err.find("text_XX"), std::string::npos) << err;
            EXPECT_NE(log.find("mbox not shown("), std::string::npos);
        }
        // All rows end with index 0, whether it came from the defaults or from the fallback.
        EXPECT_EQ(folder->ReadResource("profile/lang"), std::vector<uint8_t>{0}) << "English";
    }
    Headless_FailMessageBoxes(false);
}

TEST_F(WholeRunTest, StartsRunsAndEndsWithTheLog) {
    // The program finds its folders itself.
    delete[] g_resourceFolder;
    // Set to null so that the run starts without folders; whatever strings it leaves here are
    // freed by the fixture's folder object.
    g_resourceFolder = nullptr;
    delete[] g_tempFolder;
    g_tempFolder = nullptr;
    delete g_errorInfo;
    g_errorInfo = nullptr;
    // Removed so that the rectangle and the log found below can only come from this run.
    std::filesystem::remove_all(folder->Path() + "/temp");
    g_mainLoopState = 0;
    g_frameStamp = 0;
    Headless_SetTickStep(1);
    g_closeAtTick = 2000;
    Headless_SetSleepHook(CloseWhenDue);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);
    Headless_SetSleepHook(nullptr);
    EXPECT_EQ(g_mainLoopState, 2);
    // The program must destroy its own window and clear the global before it returns.
    EXPECT_EQ(g_hwnd, nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder->Path() + "/temp/main.rect"));
    EXPECT_TRUE(folder->ResourceExists("profile/main.screen_mode"));
    std::string log;
    for (auto& e : std::filesystem::directory_iterator(folder->Path() + "/temp")) {
        if (e.path().extension() == ".dbg") {
            auto bytes = ReadFileBytes(e.path().string());
            log.assign(bytes.begin(), bytes.end());
        }
    }
    // The comma before and the line break after each text make the search match the end of an
    // entry, not just part of a longer one.
    EXPECT_NE(log.find(",.start.\n"), std::string::npos);
    EXPECT_NE(log.find(",destroy window\n"), std::string::npos);
    EXPECT_NE(log.find(",End.\n"), std::string::npos);
}

// Each row breaks one stage of the start: the display, the window or the screen. WinMain must then
// return its failure value, name the cause on the error stream and leave neither a window nor an
// error record behind.
TEST_F(WholeRunTest, AStartThatFailsSaysWhyAndEndsCleanly) {
    struct Case {
        const char* what;
        void (*fail)(bool);
        int32_t screenWidth;
        const char* says;
    } cases[] = {
        {"no display", Headless_FailInit, 320, "cannot start: no display: no display (headless)"},
        {"no window", Headless_FailWindowCreation, 320, "cannot start: the window cannot be made"},
        {"no screen", nullptr, 40000, "cannot start: the screen cannot be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last row has no switch to set; its failure comes from the width of 40000 alone.
        if (c.fail) {
            c.fail(true);
        }
        // Written in each row, so the first two start with a usable width and can fail only at
        // their own stage.
        std::fill(std::begin(g_screenWidths), std::end(g_screenWidths), c.screenWidth);
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), WINMAIN_START_FAILED);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(g_hwnd, nullptr);
        EXPECT_EQ(g_errorInfo, nullptr);
        if (c.fail) {
            // Turned off before the next row, or the earlier stage would fail again and hide the
            // one under test.
            c.fail(false);
        }
    }
    // Brings the widths back from 40000, which the last row leaves in the globals.
    std::fill(std::begin(g_screenWidths), std::end(g_screenWidths), 320);
}

} // namespace

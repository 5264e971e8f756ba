/*
 * Checks a list of at most five touches and how held keys or joystick input become touches in it,
 * which the pad reports as buttons. Input set by a test reaches g_touchPad and g_pointerList only
 * when Frame() runs, and one touch goes down or up per frame, so the number of Frame() calls
 * matters. The tests share those globals, g_screenDims and the two tables of virtual touches,
 * upright and turned. A width changed by a test has to be set before the positions are laid out
 * again.
 */
#include "engine/pointer_list.h"
#include "support/input_env.h"

#include <vector>

namespace {

struct Pt {
    float x, y;
};

class PointerListTest : public InputTest {
protected:
    std::vector<Pt> Points() const {
        std::vector<Pt> out;
        for (int32_t i = 0; const PointerEntry* e = g_pointerList->GetPoint(i); ++i) {
            out.push_back({e->x, e->y});
        }
        return out;
    }
};

TEST_F(PointerListTest, SixthPressIsRefusedButCounted) {
    PointerList& list = *g_pointerList;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(list.Press(10.0f * i, 0));
    }
    // The list is full at five. The sixth press adds no touch, yet GetPresses counts it, so that
    // counter tells tries, not touches.
    EXPECT_FALSE(list.Press(99, 99));
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetPresses(), 6);
    // Ids count the accepted presses only.
    list.Release(0, 0);
    ASSERT_TRUE(list.Press(1, 1));
    // The release lifted the touch at (0, 0) and the rest moved down, so the new touch is at index
    // 4. The first five had ids 0 to 4; had the refused press used up an id, this one would be 6.
    EXPECT_EQ(list.GetPoint(4)->id, 5);
    EXPECT_EQ(list.GetPoint(4)->pressX, 1);
}

TEST_F(PointerListTest, ReleaseLiftsTheNearestWithTiesToTheOlder) {
    struct Case {
        const char* what;
        Pt release;
        std::vector<Pt> left; // what stays of (0, 0), (20, 0), (100, 100)
    };
    // (95, 90) is about 11 from (100, 100), so that touch goes. (10, 0) is 10 from both of the
    // first two, and the lower index wins. From (2000, 2000) the touch at (100, 100) is nearer,
    // about 2687 against 2828 for (0, 0), yet index 0 goes: at such a range distance no longer
    // decides.
    const Case cases[] = {
        {"nearest", {95, 90}, {{0, 0}, {20, 0}}},
        {"tie between the first two", {10, 0}, {{20, 0}, {100, 100}}},
        {"far from all: the oldest", {2000, 2000}, {{20, 0}, {100, 100}}},
        {"exact hit on the second", {20, 0}, {{0, 0}, {100, 100}}},
    };
    for (const Case& c : cases) {
        PointerList list(320, 480);
        list.Press(0, 0);
        list.Press(20, 0);
        list.Press(100, 100);
        ASSERT_TRUE(list.Release(c.release.x, c.release.y)) << c.what;
        // Has to stop the test on a mismatch: GetPoint gives null past the end, and the loop below
        // dereferences it.
        ASSERT_EQ(list.GetCount(), (int32_t)c.left.size()) << c.what;
        for (size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_EQ(list.GetPoint((int32_t)i)->x, c.left[i].x) << c.what;
            EXPECT_EQ(list.GetPoint((int32_t)i)->y, c.left[i].y) << c.what;
        }
    }
}

TEST_F(PointerListTest, MoveTakesTheNearestAndEmptyListRefuses) {
    PointerList& list = *g_pointerList;
    // With no touch to act on, the calls return false, but the release and cancel counters still
    // go up, as the press counter does for a refused press.
    EXPECT_FALSE(list.Move(1, 1));
    EXPECT_FALSE(list.Release(1, 1));
    EXPECT_FALSE(list.Cancel(1, 1));
    EXPECT_EQ(list.GetReleases(), 1);
    EXPECT_EQ(list.GetCancels(), 1);
    list.Press(0, 0);
    list.Press(20, 0);
    ASSERT_TRUE(list.Move(10, 5)); // equally near both: the older moves
    EXPECT_EQ(list.GetPoint(0)->x, 10);
    // Move changes the current position only; the place where the touch went down stays.
    EXPECT_EQ(list.GetPoint(0)->pressX, 0);
    EXPECT_EQ(list.GetPoint(1)->x, 20);
}

TEST_F(PointerListTest, NegativeAndPastTheEndNumbersAreRefused) {
    g_pointerList->Press(5, 5);
    EXPECT_EQ(g_pointerList->GetPoint(-1), nullptr);
    EXPECT_EQ(g_pointerList->GetPoint(1), nullptr);
    EXPECT_NE(g_pointerList->GetPoint(0), nullptr);

    // The tables have rows 0 to 14. Numbers just outside and far outside are tried, then rows 0
    // and 14 are read to show that no write landed on an end row.
    for (int32_t row : {-1, -100, 15, 1000}) {
        PointerList::SetRotatedTouchPos(row, 1, 2);
        PointerList::SetNormalTouchPos(row, 1, 2);
    }
    EXPECT_EQ(PointerList_GetVirtualTouch(true, 0)->x, 152);
    EXPECT_EQ(PointerList_GetVirtualTouch(true, 14)->x, 100);
    EXPECT_EQ(PointerList_GetVirtualTouch(false, 14)->x, 212);
    EXPECT_EQ(PointerList_GetVirtualTouch(false, -1), nullptr);
    EXPECT_EQ(PointerList_GetVirtualTouch(true, 15), nullptr);

    // Widescreen: the upright row gains the horizontal offset; the turned layout runs only at width 320,
    // so its rows never take one.
    g_screenDims[0] = 480;
    PointerList::SetNormalTouchPos(3, 10, 20);
    PointerList::SetRotatedTouchPos(3, 10, 20);
    // 480 is 160 wider than 320, and half of that is added: 10 + 80 = 90.
    EXPECT_EQ(PointerList_GetVirtualTouch(false, 3)->x, 90);
    EXPECT_EQ(PointerList_GetVirtualTouch(true, 3)->y, 20);
}

TEST_F(PointerListTest, HeldKeysGoDownOnePerFrame) {
    KeyDown(38); // Up
    KeyDown(90); // Z: Swim
    Frame();     // the keys reach the pad's key table only now
    EXPECT_EQ(g_touchPad->GetHeld(), 0u);
    g_touchPad->SetEnabledButtons(KEY_UP | KEY_SWIM);
    Frame();
    // The lower row goes first: Up is row 0 and Swim row 4, so Swim waits a frame. Lifting follows
    // the same order, which is why Swim is still held one frame after both keys are up.
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_UP);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_UP | KEY_SWIM);
    // Trigger has only what went down in this frame; Up has been held since the one before.
    EXPECT_EQ(g_touchPad->GetTrigger(), KEY_SWIM);
    EXPECT_EQ(g_pointerList->GetCount(), 2);
    KeyUp(38);
    KeyUp(90);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), 0u);
    EXPECT_EQ(g_pointerList->GetCount(), 0);
}

TEST_F(PointerListTest, AStoredKeyKeepsWorkingUntilTheNewBindingIsPressed) {
    g_touchPad->SetEnabledButtons(KEY_SWIM);
    // This tap gets Z into the pad's table for row 4 before the file changes.
    KeyDown(90);
    Frame();
    KeyUp(90);
    Frame();
    // Row 4 is now bound to 'Q' in the file, but Z stays in the pad's table until Q is pressed.
    ButtonsRecord r;
    Buttons_Defaults(&r);
    r.keys[4] = 81;
    ASSERT_TRUE(Buttons_Write(&r));
    Buttons_Load();
    KeyDown(90);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    KeyUp(90);
    Frame();
    KeyDown(81);
    Frame();
    // The frame that first sees Q only rebinds the row. The touch comes a frame later, so Q has to
    // stay down for both.
    EXPECT_EQ(g_touchPad->GetHeld(), 0u);
    EXPECT_EQ(g_touchPad->GetButtonKey(4), 81);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
}

TEST_F(PointerListTest, WidescreenVirtualTouchesTakeTheOffset) {
    g_screenDims[0] = 480;
    g_touchPad->Relayout(false);
    g_touchPad->SetEnabledButtons(KEY_SWIM);
    g_touchPad->SetButtonKey(4, 90);
    KeyDown(90);
    Frame();
    ASSERT_EQ(g_pointerList->GetCount(), 1);
    // Only x takes the offset. That Swim is held as well shows the button moved as far as the
    // touch did.
    EXPECT_EQ(g_pointerList->GetPoint(0)->x, 272 + 80);
    EXPECT_EQ(g_pointerList->GetPoint(0)->y, 384);
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
}

TEST_F(PointerListTest, TurnedVirtualTouchesHitTheTurnedButtons) {
    g_touchPad->SetLayout(0, true);
    g_touchPad->SetEnabledButtons(0x7F | KEY_MAP);
    struct Case {
        int row;
        uint32_t mask;
    };
    const Case cases[] = {{0, KEY_UP},   {1, KEY_DOWN}, {2, KEY_LEFT}, {3, KEY_RIGHT}, {4, KEY_SWIM},
                          {5, KEY_SHOT}, {6, KEY_ITEM}, {7, KEY_MAP},  {8, KEY_MENU},  {11, KEY_ROTATE}};
    for (const Case& c : cases) {
        g_touchPad->SetButtonKey(c.row, 200);
        KeyDown(200);
        Frame(true);
        EXPECT_EQ(g_touchPad->GetHeld(), c.mask) << "row " << c.row;
        KeyUp(200);
        Frame(true);
        EXPECT_EQ(g_pointerList->GetCount(), 0);
        // Unbinds the row before the next round; otherwise key 200 would press the earlier rows
        // too and the mask would not match a single button.
        g_touchPad->SetButtonKey(c.row, 0);
    }
}

TEST_F(PointerListTest, AKeyLiftsOnlyItsOwnTouch) {
    g_touchPad->SetEnabledButtons(KEY_SWIM);
    g_touchPad->SetButtonKey(4, 90);
    // A script's touch sits on Swim's centre, older than the key's and equally near.
    ASSERT_TRUE(g_pointerList->Press(272, 384));
    const int32_t scriptId = g_pointerList->GetPoint(0)->id;
    KeyDown(90);
    Frame();
    ASSERT_EQ(g_pointerList->GetCount(), 2);
    // A release by position would tie here and lift the older touch, the script's. The id left at
    // the end shows that the key lifted the touch it had made.
    KeyUp(90);
    Frame();
    ASSERT_EQ(g_pointerList->GetCount(), 1);
    EXPECT_EQ(g_pointerList->GetPoint(0)->id, scriptId);
}

TEST_F(PointerListTest, AKeyWhosePressWasRefusedLiftsNothing) {
    for (int i = 0; i < POINTER_MAX; ++i) {
        ASSERT_TRUE(g_pointerList->Press(10.0f + i, 10.0f));
    }
    g_touchPad->SetButtonKey(4, 90);
    KeyDown(90);
    Frame();
    EXPECT_EQ(g_pointerList->GetPresses(), POINTER_MAX + 1) << "the press was tried";
    // active follows the key and not the list, so it is 1 although no touch was made. Letting go
    // must clear it without a release by position, which would take one of the five other touches.
    EXPECT_EQ(PointerList_GetVirtualTouch(false, 4)->active, 1);
    KeyUp(90);
    Frame();
    EXPECT_EQ(g_pointerList->GetCount(), POINTER_MAX);
    EXPECT_EQ(PointerList_GetVirtualTouch(false, 4)->active, 0);
    KeyDown(90);
    Frame(); // still full: refused again, and nothing else changes
    EXPECT_EQ(g_pointerList->GetCount(), POINTER_MAX);
}

TEST_F(PointerListTest, ALayoutChangeLiftsTheVirtualTouchesAndHeldKeysComeBackDown) {
    g_touchPad->SetEnabledButtons(KEY_SWIM);
    g_touchPad->SetButtonKey(4, 90);
    ASSERT_TRUE(g_pointerList->Press(5, 5)); // a mouse touch stays
    KeyDown(90);
    Frame();
    ASSERT_EQ(g_pointerList->GetCount(), 2);
    // Lifts the key's touch and marks its row inactive, so Z, still down, is pressed anew in the
    // next frame at the turned position. The mouse touch keeps index 0, hence index 1 below.
    g_pointerList->ReleaseVirtualTouches();
    EXPECT_EQ(g_pointerList->GetCount(), 1);
    EXPECT_EQ(PointerList_GetVirtualTouch(false, 4)->active, 0);
    g_touchPad->Relayout(true);
    Frame(true);
    ASSERT_EQ(g_pointerList->GetCount(), 2);
    EXPECT_EQ(g_pointerList->GetPoint(1)->x, 280) << "turned row 4";
    EXPECT_NE(g_touchPad->GetHeld() & KEY_SWIM, 0u);
}

TEST_F(PointerListTest, TurnedDirectionTouchesNeverTakeTheWidescreenOffset) {
    g_screenDims[0] = 480;
    // Indexed by layout, row, then x and y. Layout 2 is a cross around (260, 420) with arms of 56:
    // 260 - 56 = 204, 420 + 56 = 476. With the offset added, 152 would read 232.
    const float expected[3][4][2] = {
        {{152, 440}, {224, 440}, {280, 432}, {280, 336}},
        {{152, 440}, {224, 440}, {280, 432}, {280, 336}},
        {{204, 420}, {316, 420}, {260, 476}, {260, 364}},
    };
    for (int layout = 0; layout < 3; ++layout) {
        // The turned rows are filled in even when the layout is set upright, and the reads below
        // rely on it.
        g_touchPad->SetLayout(layout, false);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(PointerList_GetVirtualTouch(true, row)->x, expected[layout][row][0]) << layout << row;
            EXPECT_EQ(PointerList_GetVirtualTouch(true, row)->y, expected[layout][row][1]) << layout << row;
        }
    }
}

// Attaches a joystick before Joy_Init looks for one, then calibrates it; device is the number by
// which the tests move, press or unplug it.
class JoystickEmulationTest : public PointerListTest {
protected:
    void SetUp() override {
        PointerListTest::SetUp();
        device = Headless_AttachJoystick();
        ASSERT_TRUE(Joy_Init(nullptr, nullptr));
        ASSERT_TRUE(Joy_Calibrate());
        g_touchPad->SetEnabledButtons(0x7F | KEY_MAP);
    }
    int device = -1;
};

TEST_F(JoystickEmulationTest, KeysAreIgnoredWhileAJoystickReads) {
    KeyDown(38);
    // With the held key on all rows, even one row that still read the keyboard would put a touch
    // down.
    for (int32_t row = 0; row < TOUCH_KEY_ROWS; ++row) {
        g_touchPad->SetButtonKey(row, 38);
    }
    Frame();
    Frame();
    EXPECT_EQ(g_pointerList->GetCount(), 0);
    Headless_SetJoystickButtons(device, 1u << 0); // button 0: row 4 by default
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    EXPECT_EQ(g_pointerList->GetCount(), 1);
}

TEST_F(JoystickEmulationTest, DirectionNeedsMoreThanTheDeadZone) {
    // The limit is strict: 10000 does nothing, 10001 counts. Negative y is up, positive x is
    // right, and each axis is judged alone, so two past the limit give a diagonal.
    Headless_SetJoystickAxes(device, 0, -10000);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), 0u);
    Headless_SetJoystickAxes(device, 0, -10001);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_UP);
    Headless_SetJoystickAxes(device, 10001, -10001);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_UP | KEY_RIGHT);
}

TEST_F(JoystickEmulationTest, CodesPastTheButtonsAreUnbound) {
    ButtonsRecord r;
    Buttons_Defaults(&r);
    // Code 35 is the top bit of the 32-bit button mask, so 36 is the first code past it.
    r.pad[4] = 36;
    r.pad[5] = 255;
    r.pad[6] = 35; // button 31
    ASSERT_TRUE(Buttons_Write(&r));
    Headless_SetJoystickButtons(device, 0xFFFFFFFFu);
    // One row goes down per frame, so the bound rows need several frames before the absence of
    // Swim and Shot means anything.
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(g_touchPad->GetHeld() & (KEY_SWIM | KEY_SHOT), 0u);
    EXPECT_NE(g_touchPad->GetHeld() & KEY_ITEM, 0u);
}

TEST_F(JoystickEmulationTest, UnpluggingHandsOverToTheKeyboard) {
    Headless_SetJoystickButtons(device, 1u << 0);
    Frame();
    ASSERT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    Headless_PlugJoystick(device, false);
    Frame(); // read as nothing pressed: the row goes up
    // Swim has to be seen going up here; otherwise the Swim at the end could be the joystick's old
    // touch and not the key's.
    EXPECT_EQ(g_touchPad->GetHeld(), 0u);
    g_touchPad->SetButtonKey(4, 90);
    KeyDown(90);
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
}

} // namespace

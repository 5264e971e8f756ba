/*
 * Drives the touch pad with simulated pointers and checks which key bits come out, where the
 * buttons sit and how styles and layouts move them. A typical test enables some buttons, presses
 * pointers, calls Update and then reads the held bits, the trigger bits or a button's record.
 * Pointers and pad are globals that keep their state between calls within a test, so the order of
 * frames matters: a key touched in two successive updates counts as held on, not as pressed again.
 * The last fixture repeats this with more buttons always on, to reach the ones that step through
 * the layouts.
 */
#include "engine/touch_pad.h"
#include "support/input_env.h"

namespace {

class TouchPadTest : public InputTest {
protected:
    // One frame with mouse pointers at the given places (lifted again afterwards).
    uint32_t HeldWith(std::initializer_list<std::pair<float, float>> points, bool rotated = false) {
        for (auto [x, y] : points) {
            g_pointerList->Press(x, y);
        }
        // Update reads the pointers, so it has to run while they are still down. The releases
        // below show only at the next Update, which is why two calls in a row on one button look
        // like a single long press.
        g_touchPad->Update(g_pointerList, rotated);
        for (auto [x, y] : points) {
            g_pointerList->Release(x, y);
        }
        return g_touchPad->GetHeld();
    }

    static FRect Hit(uint8_t key) {
        const TouchButton* b = g_touchPad->FindButton(key);
        // EXPECT is used because a fatal ASSERT cannot return from a function that gives back a
        // value. The empty rectangle below then avoids reading through a null button.
        EXPECT_NE(b, nullptr) << "key " << (int)key;
        return b ? b->hit : FRect{};
    }
};

TEST_F(TouchPadTest, LeftAndTopEdgesCountRightAndBottomDoNot) {
    g_touchPad->SetEnabledButtons(KEY_UP | KEY_SWIM);
    // Up at (88, 272), no margin: (60, 244) to (116, 300). Swim at (272, 384), margin 1: (236, 348) to (308,
    // 420).
    struct Case {
        float x, y;
        uint32_t held;
    };
    const Case cases[] = {
        {60, 244, KEY_UP}, {115.9f, 299.9f, KEY_UP}, {116, 272, 0}, {88, 300, 0},  {59.9f, 272, 0},
        {88, 243.9f, 0},   {236, 348, KEY_SWIM},     {308, 384, 0}, {272, 420, 0}, {307.5f, 419.5f, KEY_SWIM},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeldWith({{c.x, c.y}}), c.held) << c.x << "," << c.y;
    }
}

TEST_F(TouchPadTest, UprightLayoutPlacesEveryButton) {
    struct Case {
        uint8_t key;
        FRect hit;
    };
    const Case cases[] = {
        {0, {60, 244, 116, 300}},  {2, {12, 292, 68, 348}},   {1, {60, 340, 116, 396}},
        {3, {108, 292, 164, 348}}, {4, {236, 348, 308, 420}}, {5, {164, 396, 236, 468}},
        {6, {180, 244, 252, 316}}, {7, {164, 324, 236, 396}}, {14, {0, 428, 76, 484}}, // left raised to 0
        {13, {76, 428, 132, 484}}, {8, {266, 428, 322, 484}}, {9, {0, 0, 52, 52}},
    };
    // The cases cover keys 0 to 9, 13 and 14, which makes twelve, so the count leaves no room for
    // keys 10 to 12 in this setup.
    EXPECT_EQ(g_touchPad->GetButtonCount(), 12);
    for (const Case& c : cases) {
        FRect h = Hit(c.key);
        EXPECT_EQ(h.left, c.hit.left) << (int)c.key;
        EXPECT_EQ(h.top, c.hit.top) << (int)c.key;
        EXPECT_EQ(h.right, c.hit.right) << (int)c.key;
        EXPECT_EQ(h.bottom, c.hit.bottom) << (int)c.key;
    }
}

TEST_F(TouchPadTest, DisabledButtonsAddNothingAndMenuAndRotateAreAlwaysOn) {
    // The returned mask is the one in force, not the one asked for: Menu and Rotate are added to
    // Swim.
    EXPECT_EQ(g_touchPad->SetEnabledButtons(KEY_SWIM), KEY_SWIM | KEY_MENU | KEY_ROTATE);
    EXPECT_EQ(HeldWith({{88, 272}}), 0u); // Up is not enabled
    // The point lies in the hit box of key 14, 0 to 76 across and 428 to 484 down; (24, 24) below
    // lies in that of key 9.
    EXPECT_EQ(HeldWith({{48, 456}}), KEY_MENU);
    EXPECT_EQ(HeldWith({{24, 24}}), KEY_ROTATE);
    EXPECT_EQ(HeldWith({{88, 272}, {272, 384}}), KEY_SWIM);
    // The last frame touched both buttons, yet bit 0x01 is set only on Swim, the enabled one of
    // the two.
    EXPECT_EQ(g_touchPad->FindButton(0)->state & 0x01, 0);
    EXPECT_EQ(g_touchPad->FindButton(4)->state & 0x01, 1);
}

TEST_F(TouchPadTest, TwoPointersOnOneButtonGiveOneBitAndOneTrigger) {
    g_touchPad->SetEnabledButtons(KEY_SWIM);
    g_pointerList->Press(272, 384);
    g_pointerList->Press(280, 390);
    g_touchPad->Update(g_pointerList, false);
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    EXPECT_EQ(g_touchPad->GetTrigger(), KEY_SWIM);
    g_touchPad->Update(g_pointerList, false);
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    EXPECT_EQ(g_touchPad->GetTrigger(), 0u);
    // The pointer at (280, 390) is still inside Swim's box, so the key stays held and lifting the
    // other pointer causes no new trigger.
    g_pointerList->Release(272, 384);
    g_touchPad->Update(g_pointerList, false);
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    EXPECT_EQ(g_touchPad->GetTrigger(), 0u);
}

TEST_F(TouchPadTest, StylesTradeTheActionButtonsPlaces) {
    g_touchPad->SetEnabledButtons(KEY_SWIM | KEY_SHOT | KEY_ITEM | KEY_MAP);
    // What the four action places (rows 4 to 7 of the virtual touches) press, per style.
    const uint32_t places[4][4] = {
        {KEY_SWIM, KEY_SHOT, KEY_ITEM, KEY_MAP},
        {KEY_SHOT, KEY_SWIM, KEY_ITEM, KEY_MAP},
        {KEY_SWIM, KEY_SHOT, KEY_MAP, KEY_ITEM},
        {KEY_MAP, KEY_SWIM, KEY_ITEM, KEY_SHOT},
    };
    for (int32_t style = 0; style < 4; ++style) {
        g_touchPad->SetStyle(style, false);
        EXPECT_EQ(g_touchPad->GetStyle(), style);
        for (int32_t row = 4; row < 8; ++row) {
            // The touch places stay put while the buttons trade positions. In style 3, for
            // example, row 4 presses Map and row 7 presses Shot.
            const VirtualTouch& t = *PointerList_GetVirtualTouch(false, row);
            EXPECT_EQ(HeldWith({{t.x, t.y}}), places[style][row - 4]) << "style " << style << " row " << row;
        }
    }
}

TEST_F(TouchPadTest, AfterStyleOneTheKeyOfRowFourPressesShot) {
    g_touchPad->SetStyle(1, false);
    g_touchPad->SetEnabledButtons(KEY_SWIM | KEY_SHOT);
    // Swim now has the centre of key 5's upright box: 164 to 236 gives x 200, and 396 to 468 gives
    // y 432.
    EXPECT_EQ(g_touchPad->FindButton(4)->x, 200); // Swim
    EXPECT_EQ(g_touchPad->FindButton(4)->y, 432);
    // A bound key acts as a touch at its row's place, not as a fixed button. Row 4 is where Swim
    // used to be, and style 1 has put Shot there.
    KeyDown(90); // Z, bound to row 4
    Frame();
    Frame();
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SHOT);
}

TEST_F(TouchPadTest, OutOfRangeStylesLayoutsAndKeyRowsAreIgnored) {
    // Both starting values differ from 0, so a bad number that fell back to 0 would be noticed.
    g_touchPad->SetStyle(2, false);
    g_touchPad->SetLayout(1, false);
    for (int32_t bad : {-1, -2147483647 - 1, 4, 100}) {
        g_touchPad->SetStyle(bad, false);
        // There are four styles but only three layouts, so 4, the first bad style, is replaced by
        // 3, the first bad layout.
        g_touchPad->SetLayout(bad == 4 ? 3 : bad, false);
    }
    EXPECT_EQ(g_touchPad->GetStyle(), 2);
    EXPECT_EQ(g_touchPad->GetLayout(), 1);

    // The key table has 15 rows whatever the number of buttons.
    TouchPad fresh(320, 480, 0);
    fresh.SetButtonKey(14, 77);
    EXPECT_EQ(fresh.GetButtonKey(14), 77);
    for (int32_t bad : {-1, 15, 31, 1000}) {
        fresh.SetButtonKey(bad, 55);
        EXPECT_EQ(fresh.GetButtonKey(bad), 0);
    }
    // The last and first rows are read again to show that the refused writes did not land in them.
    EXPECT_EQ(fresh.GetButtonKey(14), 77);
    EXPECT_EQ(fresh.GetButtonKey(0), 0);
}

TEST_F(TouchPadTest, DirectionLayoutsMoveTheDirectionButtons) {
    g_touchPad->SetLayout(1, false);
    EXPECT_EQ(g_touchPad->FindButton(0)->y, 280); // Up 8 lower
    EXPECT_EQ(g_touchPad->FindButton(2)->x, 48);  // Left 8 further right
    EXPECT_EQ(g_touchPad->FindButton(0)->sprite, 2);
    g_touchPad->SetLayout(2, true);
    // Turned stick: the four surround (60, 260) at 56 units, drawn without their pictures.
    const TouchButton* up = g_touchPad->FindButton(0);
    EXPECT_EQ(up->x, 60);
    EXPECT_EQ(up->y, 204);
    EXPECT_EQ(up->sprite, 0);
    EXPECT_EQ(g_touchPad->FindButton(1)->y, 316);
    // The turned touch for a pad point (x, y) is (y, 480 - x), so Up at (60, 204) is touched at
    // (204, 420).
    EXPECT_EQ(PointerList_GetVirtualTouch(true, 0)->x, 204);
    EXPECT_EQ(PointerList_GetVirtualTouch(true, 0)->y, 420);
    g_touchPad->SetLayout(0, false);
    EXPECT_EQ(g_touchPad->FindButton(0)->y, 272);
    EXPECT_EQ(PointerList_GetVirtualTouch(true, 3)->y, 336);
}

TEST_F(TouchPadTest, TouchPositionIsThePadPointOfTheLastPointer) {
    float x = -1, y = -1;
    g_touchPad->Update(g_pointerList, false);
    EXPECT_FALSE(g_touchPad->GetTouchPos(&x, &y));
    g_pointerList->Press(10, 20);
    g_pointerList->Press(30, 40);
    g_touchPad->Update(g_pointerList, false);
    ASSERT_TRUE(g_touchPad->GetTouchPos(&x, &y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // The last pointer, (30, 40), is converted to the turned pad as (480 - 40, 30) = (440, 30).
    g_touchPad->Update(g_pointerList, true);
    ASSERT_TRUE(g_touchPad->GetTouchPos(&x, &y));
    EXPECT_EQ(x, 440);
    EXPECT_EQ(y, 30);
}

class AlwaysOnPadTest : public TouchPadTest {
protected:
    uint8_t AlwaysOn() const override { return 1; }
};

TEST_F(AlwaysOnPadTest, ConfShowsTheCycleButtonsAndConLWrapsTheLayout) {
    // Nothing is asked for, so the whole mask comes from the always-on set, which is larger here
    // than the Menu and Rotate of the base fixture.
    EXPECT_EQ(g_touchPad->SetEnabledButtons(0), 0x3F8Au);
    HeldWith({});
    const TouchButton* conf = g_touchPad->FindButton(12);
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->x, 288);
    EXPECT_EQ(g_touchPad->FindButton(11), nullptr);

    // Pressing Conf brings in keys 10 and 11 and changes its own picture; the second press near
    // the end takes them away again.
    EXPECT_EQ(HeldWith({{288, 256}}), KEY_CONF);
    ASSERT_NE(g_touchPad->FindButton(11), nullptr);
    ASSERT_NE(g_touchPad->FindButton(10), nullptr);
    EXPECT_EQ(g_touchPad->FindButton(12)->sprite, 15);

    const VirtualTouch& conL = *PointerList_GetVirtualTouch(false, 13);
    const VirtualTouch& conR = *PointerList_GetVirtualTouch(false, 14);
    // Layouts go round in 0 to 2: one step down from 0 gives 2, and one step up from 2 gives 0.
    EXPECT_EQ(HeldWith({{conL.x, conL.y}}), KEY_CON_L);
    EXPECT_EQ(g_touchPad->GetLayout(), 2);
    EXPECT_EQ(HeldWith({{conR.x, conR.y}}), KEY_CON_R);
    EXPECT_EQ(g_touchPad->GetLayout(), 0);
    EXPECT_EQ(HeldWith({{conR.x, conR.y}}), KEY_CON_R); // held on: no new step
    EXPECT_EQ(g_touchPad->GetLayout(), 0);
    // A frame without pointers ends the long press, so the next touch counts as new and steps the
    // layout from 0 to 1.
    HeldWith({});
    EXPECT_EQ(HeldWith({{conR.x, conR.y}}), KEY_CON_R);
    EXPECT_EQ(g_touchPad->GetLayout(), 1);

    EXPECT_EQ(HeldWith({{288, 256}}), KEY_CONF);
    EXPECT_EQ(g_touchPad->FindButton(11), nullptr);
    EXPECT_EQ(g_touchPad->FindButton(12)->sprite, 13);
}

} // namespace

// Input in the game frame: the Rotate button, and widescreen, which keeps the layout upright.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/pointer_list.h"
#include "engine/screen.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "support/game_env.h"

namespace {

class GameInputTest : public GameStartTest {
protected:
    bool MobileUi() const override { return true; }
    // A tap at a place of the pointer list: down for one frame, up in the next.
    static void Tap(float x, float y) {
        g_pointerList->Press(x, y);
        Game_Frame();
        g_pointerList->Release(x, y);
        Game_Frame();
    }
};

TEST_F(GameInputTest, RotateTurnsTheLayoutAndBack) {
    g_touchPad->SetEnabledButtons(0);
    Tap(24, 24);
    EXPECT_EQ(g_rotated, 1);
    EXPECT_EQ(g_touchPad->FindButton(9)->x, 456) << "the pad is laid out turned";
    Tap(24, 24); // Rotate sits at the same place of the list in the turned layout
    EXPECT_EQ(g_rotated, 0);
    EXPECT_EQ(g_touchPad->FindButton(9)->x, 24);
}

TEST_F(GameInputTest, WidescreenKeepsTheLayoutUpright) {
    g_touchPad->SetEnabledButtons(0);
    Tap(24, 24);
    ASSERT_EQ(g_rotated, 1);
    g_widescreen = 1;
    MainWindow_ApplyScreenMode(0);
    EXPECT_EQ(g_rotated, 0) << "switching widescreen on returns to the upright layout";
    EXPECT_EQ(g_screenDims[0], 480);

    g_pointerList->Press(24, 24);
    Game_Frame();
    EXPECT_EQ(g_touchPad->GetTrigger(), KEY_ROTATE) << "Rotate reaches the game";
    EXPECT_EQ(g_rotated, 0) << "but is ignored";
    g_pointerList->Release(24, 24);
    Game_Frame();
    EXPECT_EQ(g_rotated, 0);
}

} // namespace

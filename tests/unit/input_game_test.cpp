// Input in the game frame: the Rotate button, and widescreen, which keeps the layout upright.
#include "app/debug_log.h"
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/pointer_list.h"
#include "engine/screen.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "game/input_trace.h"
#include "game/scene.h"
#include "platform/headless/headless.h"
#include "support/game_env.h"
#include "support/test_env.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class GameInputTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessTest::SetUp();
        GameEnv_NarrowLayout();
        ASSERT_TRUE(GameEnv_Start());
    }
    void TearDown() override {
        GameEnv_End();
        GameEnv_DefaultLayout();
        HeadlessTest::TearDown();
    }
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

TEST_F(GameInputTest, AScreenModeApplyOrARestartReturnsToTheUprightLayout) {
    struct Case {
        const char* what;
        void (*step)();
    } cases[] = {
        {"screen-mode apply", [] { MainWindow_ApplyScreenMode(0); }},
        {"magnification", [] { MainWindow_ApplyScreenMode(MENU_ID_MAG2); }},
        {"restart",
         [] {
             Game_Start();
             MainWindow_ApplyScreenMode(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_touchPad->SetEnabledButtons(0);
        Tap(24, 24);
        ASSERT_EQ(g_rotated, 1);
        c.step();
        EXPECT_EQ(g_rotated, 0);
        EXPECT_EQ(g_touchPad->FindButton(9)->x, 24) << "the pad is upright";
        EXPECT_EQ(g_screenDims[0], 320);
        // The keys work at the upright places again: Swim's key reaches Swim.
        g_touchPad->SetEnabledButtons(KEY_SWIM);
        g_touchPad->SetButtonKey(4, 90);
        WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, 90);
        Game_Frame();
        EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
        WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, 90);
        Game_Frame();
        EXPECT_EQ(g_pointerList->GetCount(), 0);
    }
}

TEST_F(GameInputTest, RotateWithAKeyHeldLeavesNoTouchBehind) {
    g_touchPad->SetEnabledButtons(KEY_SWIM);
    g_touchPad->SetButtonKey(4, 90);
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, 90);
    Game_Frame();
    ASSERT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    Tap(24, 24); // Rotate while Swim's key is held
    ASSERT_EQ(g_rotated, 1);
    Game_Frame();
    EXPECT_EQ(g_pointerList->GetCount(), 1) << "only the key's touch at its turned place";
    EXPECT_EQ(g_touchPad->GetHeld(), KEY_SWIM);
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, 90);
    Game_Frame();
    EXPECT_EQ(g_pointerList->GetCount(), 0);
    EXPECT_EQ(g_touchPad->GetHeld(), 0u);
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

namespace {

// The log lines of the input trace in today's log.
int TraceLines(const std::string& log) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        n += line.find("input held") != std::string::npos;
    }
    return n;
}

class InputTraceTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        Headless_SetLocalTime(PlatLocalTime{2024, 1, 4, 11, 12, 0, 0, 0});
        DebugLog_Init(g_tempFolder);
        setenv("BRINNOCK_INPUT_TRACE", "0010", 1);
        // A pad whose buttons no scene has set yet (the title sets them at every start).
        delete g_touchPad;
        g_touchPad = new TouchPad(320.0f, 480.0f, 0);
        g_touchPad->Relayout(false);
        InputTrace_Reset();
        log = std::string(g_tempFolder) + "/20240111.dbg";
    }
    void TearDown() override {
        unsetenv("BRINNOCK_INPUT_TRACE");
        InputTrace_Reset();
        DebugLog_Shutdown();
        GameInputTest::TearDown();
    }
    std::string log;
};

TEST_F(InputTraceTest, EnablesItsButtonsOnlyUntilAnythingElseSetsThem) {
    Game_Frame();
    EXPECT_EQ(g_touchPad->GetEnabledButtons(), KEY_SWIM | KEY_MENU | KEY_ROTATE);
    Tap(272, 384); // Swim
    const int traced = TraceLines(log);
    EXPECT_GE(traced, 2) << "the tap on Swim is traced";

    // A scene sets the buttons: from now on the trace enables nothing and only writes, and input reaches
    // the pad through the pointers and the keys as before.
    g_touchPad->SetEnabledButtons(KEY_UP | KEY_SHOT);
    Tap(272, 384);
    EXPECT_EQ(g_touchPad->GetEnabledButtons(), KEY_UP | KEY_SHOT | KEY_MENU | KEY_ROTATE);
    g_pointerList->Press(88, 272); // Up
    Game_Frame();
    EXPECT_EQ(g_touchPad->GetTrigger(), KEY_UP);
    EXPECT_GT(TraceLines(log), traced) << "the press of Up is traced";
    g_pointerList->Release(88, 272);
    Game_Frame();
    uint32_t pressed = 0;
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, 'X'); // Shot's default key
    for (int i = 0; i < 4 && !(pressed & KEY_SHOT); ++i) {
        Game_Frame();
        pressed |= g_touchPad->GetTrigger();
    }
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, 'X');
    EXPECT_EQ(pressed, KEY_SHOT) << "the key reaches the pad";

    // A restart makes a new pad whose buttons the title sets: the trace leaves them alone.
    Game_Start();
    Game_Frame();
    EXPECT_EQ(g_touchPad->GetEnabledButtons(), SCENE_BUTTONS_CHOICE | KEY_MENU | KEY_ROTATE);
}

} // namespace

#include "support/game_env.h"

#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "game/game_main.h"

void GameStartTest::SetUp() {
    HeadlessTest::SetUp();
    g_magnification = 1;
    g_widescreen = 0;
    g_fullScreen = 0;
    g_mobileUi = MobileUi() ? 1 : 0;
    g_rotated = 0;
    ASSERT_TRUE(MakeMainWindow());
    delete g_errorInfo; // the game makes its own
    g_errorInfo = nullptr;
    Game_InitSystem();
    g_langSetting->SetFolder("text_EN");
    Game_ShowLoading();
    Game_Start();
    MainWindow_ApplyScreenMode(0);
}

void GameStartTest::TearDown() {
    Game_End();
    FreeMainWindow();
    g_widescreen = 1;
    g_mobileUi = 0;
    g_rotated = 0;
    HeadlessTest::TearDown();
}

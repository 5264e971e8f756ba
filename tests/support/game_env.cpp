#include "support/game_env.h"

#include "app/app_shell.h"
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "game/game_main.h"
#include "support/test_env.h"

bool GameEnv_Start(const char* language) {
    if (!MakeMainWindow()) {
        return false;
    }
    delete g_errorInfo;
    g_errorInfo = nullptr;
    Game_InitSystem();
    if (language) {
        g_langSetting->SetFolder(language);
    }
    MainWindow_CheckLanguageFolder();
    Game_ShowLoading();
    Game_Start();
    MainWindow_ApplyScreenMode(0);
    return true;
}

void GameEnv_End() {
    Game_End();
    FreeMainWindow();
}

#include "support/game_env.h"

#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "game/game_main.h"

#include <cstring>

bool TestGame_Start(const TestGameMode& mode) {
    g_magnification = mode.magnification;
    g_widescreen = mode.widescreen;
    g_fullScreen = 0;
    g_mobileUi = 1;
    g_rotated = 0;
    g_pixelGrid = 0;
    std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
    g_glyphSection = 0;
    if (!MakeMainWindow()) {
        return false;
    }
    delete g_errorInfo; // the game makes its own
    g_errorInfo = nullptr;
    Game_InitSystem();
    if (mode.language && !g_langSetting->SetFolder(mode.language)) {
        return false;
    }
    Game_ShowLoading();
    Game_Start();
    MainWindow_ApplyScreenMode(0);
    return true;
}

void TestGame_End() {
    Game_End();
    FreeMainWindow();
    g_magnification = 2;
    g_widescreen = 1;
    g_mobileUi = 0;
    g_rotated = 0;
}

void LanguageFolderTest::SetUp() {
    HeadlessTest::SetUp();
    g_langSetting = new LangSetting;
    g_langSetting->SetFolder("text_EN");
}

void LanguageFolderTest::TearDown() {
    delete g_langSetting;
    g_langSetting = nullptr;
    HeadlessTest::TearDown();
}

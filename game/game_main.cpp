#include "game/game_main.h"

#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/word_table.h"

uint8_t g_rotated = 0;

namespace {
bool g_objectsMade = false;
}

bool Game_InitSystem() {
    g_errorInfo = new ErrorInfo;
    g_langSetting = new LangSetting;
    return true;
}

bool Game_ShowLoading() {
    delete g_words;
    delete g_systemWords;
    delete g_optionWords;
    g_words = new WordTable(0);
    g_systemWords = new WordTable(1);
    g_optionWords = new WordTable(2);
    return true;
}

void Game_CreateObjects() {
    g_objectsMade = true;
}

void Game_FreeObjects() {}

bool Game_Start() {
    Game_FreeObjects();
    Game_CreateObjects();
    Game_LoadTextures();
    return true;
}

bool Game_Frame() {
    return true;
}

void Game_End() {
    delete g_words;
    g_words = nullptr;
    delete g_systemWords;
    g_systemWords = nullptr;
    delete g_optionWords;
    g_optionWords = nullptr;
    delete g_errorInfo;
    g_errorInfo = nullptr;
    delete g_langSetting;
    g_langSetting = nullptr;
    g_objectsMade = false;
}

bool Game_IsRotated() {
    return g_rotated != 0;
}

void Game_LoadTextures() {}

bool Game_StartFromFile(const char*) {
    return false;
}

bool Game_ObjectsExist() {
    return g_objectsMade;
}

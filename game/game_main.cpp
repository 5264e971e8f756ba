#include "game/game_main.h"

#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_flag.h"
#include "engine/timing.h"
#include "engine/word_table.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"

uint8_t g_rotated = 0;

namespace {


bool g_objectsMade = false;

template <typename T>
void DeleteObject(T*& object) {
    delete object;
    object = nullptr;
}

} // namespace

bool Game_InitSystem() {
    g_errorInfo = new ErrorInfo;
    g_langSetting = new LangSetting;
    return true;
}

bool Game_ShowLoading() {
    DeleteObject(g_words);
    DeleteObject(g_systemWords);
    DeleteObject(g_optionWords);
    g_words = new WordTable(0);
    g_systemWords = new WordTable(1);
    g_optionWords = new WordTable(2);
    return true;
}

void Game_CreateObjects() {
    g_bgmPlayer = new BgmPlayer;
    g_gameFlags = new QvFlag(GAME_FLAG_COUNT, 0);
    g_playCounter = new PlayCounter(1);
    g_camera = new Camera;
    g_tickTimer = new TickTimer;
    if (!g_seBank) {
        g_seBank = new SeBank(SE_SLOT_COUNT);
        SeBank_LoadGameEffects(*g_seBank);
    }
    g_objectsMade = true;
}

void Game_FreeObjects() {
    DeleteObject(g_bgmPlayer);
    DeleteObject(g_gameFlags);
    DeleteObject(g_playCounter);
    DeleteObject(g_camera);
    DeleteObject(g_tickTimer);
}

bool Game_Start() {
    Game_FreeObjects();
    Game_CreateObjects();
    Game_LoadTextures();
    return true;
}

bool Game_Frame() {
    g_bgmPlayer->Update();
    g_playCounter->Tick();
    return true;
}

void Game_End() {
    DeleteObject(g_gameFlags);
    DeleteObject(g_playCounter);
    DeleteObject(g_bgmPlayer);
    DeleteObject(g_seBank);
    DeleteObject(g_camera);
    DeleteObject(g_words);
    DeleteObject(g_systemWords);
    DeleteObject(g_optionWords);
    DeleteObject(g_tickTimer);
    DeleteObject(g_errorInfo);
    DeleteObject(g_langSetting);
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

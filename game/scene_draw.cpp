#include "game/scene_draw.h"

#include "app/main_window.h"
#include "engine/qv_draw.h"
#include "engine/word_table.h"
#include "sound/se_bank.h"

#include <cstring>

int32_t Scene_X0() {
    return (g_screenWidths[1] - 320) / 2;
}

void Scene_ClearBack() {
    if (g_draw) {
        g_draw->ClearScreen(g_bgColor[0], g_bgColor[1], g_bgColor[2]);
    }
}

void Scene_Print(float x, float y, const char* text) {
    if (g_draw && text) {
        g_draw->PrintText(x, y, QvDraw::IsUtf8(text, (int32_t)std::strlen(text)), "%s", text);
    }
}

void Scene_Sound(int32_t slot) {
    if (g_seBank) {
        g_seBank->Play(slot);
    }
}

const char* Scene_Word(int32_t number) {
    return g_words ? g_words->GetWord(number) : nullptr;
}

const char* Scene_SystemWord(int32_t number) {
    return g_systemWords ? g_systemWords->GetSystemWord(number) : nullptr;
}

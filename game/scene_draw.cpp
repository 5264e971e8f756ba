#include "game/scene_draw.h"

#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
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

void Scene_PageTitle(float x0, const char* title) {
    if (g_draw) {
        g_draw->PutFrame(FRect{x0 + 16, 8, x0 + 200, 24});
    }
    Scene_Print(x0 + 24, 10, title);
}

void Scene_Cursor(float x, float y, bool blink) {
    if (g_draw) {
        g_draw->PutSprite(5, x, y, blink ? FRect{248, 96, 256, 108} : FRect{240, 96, 248, 108});
    }
}

void Scene_LeftArrow(float x, float y, bool blink) {
    if (g_draw) {
        g_draw->PutSprite(7, x, y, blink ? FRect{92, 32, 96, 40} : FRect{92, 24, 96, 32});
    }
}

void Scene_RightArrow(float x, float y, bool blink) {
    if (g_draw) {
        g_draw->PutSprite(7, x, y, blink ? FRect{96, 32, 100, 40} : FRect{96, 24, 100, 32});
    }
}

void Scene_InUseMark(float x, float y, bool on) {
    if (g_draw) {
        g_draw->PutSprite(7, x, y, on ? FRect{12, 40, 24, 52} : FRect{0, 40, 12, 52});
    }
}

void Scene_PrintRight(float x, float y, const char* text) {
    if (g_draw && text) {
        Scene_Print(x - (float)g_draw->GetTextWidth(text), y, text);
    }
}

const char* Scene_OptionWord(int32_t number) {
    return g_optionWords ? g_optionWords->GetOptionWord(number) : nullptr;
}

void Scene_OptionSheetColour(int32_t x, uint8_t* red, uint8_t* green, uint8_t* blue) {
    const Tex* tex = g_draw ? g_draw->GetTexture(7) : nullptr;
    const int32_t read = tex ? Surface_ReadPixel(tex->GetSurface(), x) : -1;
    const uint32_t v = read < 0 ? 0xFFFFFFu : (uint32_t)read;
    *red = (uint8_t)(v >> 16);
    *green = (uint8_t)(v >> 8);
    *blue = (uint8_t)v;
}

bool Scene_SetFrameComponent(int32_t component, uint8_t value) {
    if (!g_draw || !g_draw->SetRectColor(0, component, value)) {
        ErrorInfo_Set("inv-color (%1.0f)", (double)value);
        return false;
    }
    return true;
}

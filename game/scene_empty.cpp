// The shop and the six option scenes until they are built: their title, "(not built yet)", and the way
// back (the options for the option scenes, the field and the waiting script for the shop).
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"

#include <cstring>

namespace {

constexpr int32_t TITLE_BYTES = 32;
constexpr int32_t FIRST_TITLE_WORD = 11; // words 11 to 16 name scenes 10 to 15
char g_emptyTitle[TITLE_BYTES] = {};

} // namespace

void SceneEmpty_Enter(int32_t id, intptr_t param) {
    g_emptyTitle[0] = 0;
    const char* title = nullptr;
    if (id == SCENE_SHOP) {
        title = (const char*)param; // the shop's name
    } else if (id >= SCENE_VOLUME && id <= SCENE_COLOR) {
        title = Scene_Word(FIRST_TITLE_WORD + id - SCENE_VOLUME);
    }
    if (title) {
        // The shop's name comes from a 16-byte request field: never read past what a title can hold.
        const size_t n = strnlen(title, TITLE_BYTES - 1);
        std::memcpy(g_emptyTitle, title, n);
        g_emptyTitle[n] = 0;
    }
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_CONFIRM);
    }
}

void SceneEmpty_Act(int32_t id) {
    Scene_ClearBack();
    const float x0 = (float)Scene_X0();
    if (g_draw) {
        g_draw->PutFrame(FRect{x0 + 16, 8, x0 + 200, 24});
    }
    Scene_Print(x0 + 24, 10, g_emptyTitle);
    Scene_Print(x0 + 24, 64, "(not built yet)");
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    if (!(trigger & (KEY_SWIM | KEY_SHOT))) {
        return;
    }
    Scene_Sound(SE_DLG_CANCEL);
    if (id == SCENE_SHOP) {
        if (g_eveReader) {
            g_eveReader->Resume();
        }
        Scene_Change(SCENE_FIELD, 0);
    } else {
        Scene_Change(SCENE_OPTIONS, 1);
    }
}

// The option scenes until they are built: their title, "(not built yet)", and the way back to the options.
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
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
    (void)param;
    const char* title = nullptr;
    if (id >= SCENE_VOLUME && id <= SCENE_COLOR) {
        title = Scene_Word(FIRST_TITLE_WORD + id - SCENE_VOLUME);
    }
    if (title) {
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
    (void)id;
    Scene_Sound(SE_DLG_CANCEL);
    Scene_Change(SCENE_OPTIONS, 1);
}

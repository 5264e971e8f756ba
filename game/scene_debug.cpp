// The debug menu: save to a slot, back to the title.
#include "engine/error_info.h"
#include "engine/touch_pad.h"
#include "game/list_menu.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"

#include <memory>

namespace {

enum : int32_t { KEY_SAVE = 0, KEY_TITLE = 1 };

std::unique_ptr<ListMenu> g_debugMenu;

} // namespace

void SceneDebug_Init() {
    SceneDebug_Free();
    g_debugMenu = std::make_unique<ListMenu>();
    g_debugMenu->LoadFile("debug", false);
}

void SceneDebug_Free() {
    g_debugMenu.reset();
}

void SceneDebug_Enter(intptr_t) {
    if (g_debugMenu) {
        g_debugMenu->SetCursor(0);
    }
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
}

void SceneDebug_Act() {
    Scene_ClearBack();
    Scene_Print(124, 64, Scene_SystemWord(9));
    if (g_debugMenu) {
        g_debugMenu->Update(g_touchPad);
        g_debugMenu->Draw(126, 96);
    }
    const uint32_t held = g_touchPad ? g_touchPad->GetHeld() : 0;
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    if (held & KEY_SHOT) {
        Scene_Change(SCENE_FIELD, 0); // the act goes on
    }
    if (!(trigger & KEY_SWIM) || !g_debugMenu) {
        return;
    }
    switch (g_debugMenu->SelectedKey()) {
    case KEY_SAVE:
        Scene_Sound(SE_DLG_OK);
        Scene_Change(SCENE_PROFILE, 2);
        break;
    case KEY_TITLE:
        Scene_Sound(SE_DLG_OK);
        Scene_Change(SCENE_TITLE, 0);
        if (g_errorInfo) {
            g_errorInfo->Reset();
        }
        break;
    default:
        break;
    }
}

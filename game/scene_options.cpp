// The options menu: the six option scenes and the way back to the scene the options were opened over.
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/list_menu.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"

#include <memory>

namespace {

// Menu key of the row that leaves the options. Keys below it open pages, so key 2 leads to scene
// 10 + 2 = 12.
constexpr int32_t KEY_BACK = 6;
constexpr int32_t SUB_SCENE_FIRST = SCENE_VOLUME; // keys 0 to 5 are scenes 10 to 15

std::unique_ptr<ListMenu> g_optionsMenu;
uint8_t g_fromTitle = 0;
// Position code of the event box from before the options hid it, kept until Leave puts it back.
uint8_t g_savedPositionCode = EVE_POSITION_DEFAULT;

// Restores the event box before changing to the main scene. The system menu is requested only if
// the last SceneOptions_Enter was given 0.
void Leave() {
    Scene_Sound(SE_DLG_CANCEL);
    if (g_eveReader) {
        g_eveReader->SetPositionCode(g_savedPositionCode);
    }
    Scene_Change(Scene_GetMainScene(), Scene_GetMainParam());
    if (!g_fromTitle) {
        Scene_RequestSysMenu();
    }
}

} // namespace

void SceneOptions_Init() {
    SceneOptions_Free();
    g_optionsMenu = std::make_unique<ListMenu>();
    g_optionsMenu->LoadFile("options", false);
}

void SceneOptions_Free() {
    g_optionsMenu.reset();
}

void SceneOptions_Enter(intptr_t fromTitle) {
    g_fromTitle = fromTitle ? 1 : 0;
    if (g_eveReader) {
        const uint8_t code = g_eveReader->GetPositionCode();
        // When the options are entered again while the box is still hidden, the code read here is
        // EVE_POSITION_HIDDEN. Storing it would lose the real position, and Leave would then keep
        // the box hidden.
        if (code != EVE_POSITION_HIDDEN && code != 0) {
            g_savedPositionCode = code;
        }
        g_eveReader->SetPositionCode(EVE_POSITION_HIDDEN); // no event box while the options run
    }
    if (g_optionsMenu) {
        g_optionsMenu->SetCursor(0);
    }
}

// Runs one frame: the menu moves first, then the buttons act on the row now selected. Each way out
// returns before the drawing.
void SceneOptions_Act() {
    Scene_ClearBack();
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
    if (g_optionsMenu && g_optionsMenu->Update(g_touchPad)) {
        Scene_Sound(SE_DLG_SELECT);
    }
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    if ((trigger & KEY_SWIM) && g_optionsMenu) {
        const int32_t key = g_optionsMenu->SelectedKey();
        if (key >= 0 && key < KEY_BACK) {
            Scene_Change(SUB_SCENE_FIRST + key, 0);
            Scene_Sound(SE_DLG_OK);
            return; // the sub-scene has entered: nothing more of the options in this frame
        }
        if (key == KEY_BACK) {
            Leave();
            return;
        }
        // A key outside 0 to 6 only sounds; the frame goes on to the Shot test and the drawing.
        Scene_Sound(SE_DLG_OK);
    }
    if (trigger & KEY_SHOT) {
        Leave();
        return;
    }
    SceneOptions_Draw();
}

void SceneOptions_Draw() {
    const float x0 = (float)Scene_X0();
    if (g_draw) {
        g_draw->PutFrame(FRect{x0 + 16, 8, x0 + 200, 24});
    }
    Scene_Print(x0 + 24, 10, Scene_Word(10));
    if (g_optionsMenu) {
        g_optionsMenu->Draw(x0 + 104, 64);
    }
}

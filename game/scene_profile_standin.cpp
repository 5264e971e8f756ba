// stand-in: the profile scene, until the profile scene lands. Slot 0 only: Swim starts, loads or saves,
// Shot goes back.
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_draw.h"
#include "game/scene_profile.h"

namespace {

// Holds the entry mode: 0 starts a new game, 1 loads, and other values save.
int32_t g_standInMode = 0;

} // namespace

// These functions have the same names as those in game/scene_profile.cpp, so only one of the two
// files can be linked into a program.
void SceneProfile_Init() {}

void SceneProfile_Free() {}

void SceneProfile_Enter(int32_t mode) {
    g_standInMode = mode;
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
}

void SceneProfile_Act() {
    Scene_ClearBack();
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    if (trigger & KEY_SWIM) {
        // The slot is chosen before the mode is looked at, so all three actions work on slot 0.
        Prof_SetSlot(0);
        if (g_standInMode == 0) {
            if (g_eveReader) {
                g_eveReader->End();
            }
            Prof_NewGame();
            Scene_Change(SCENE_FIELD, 0);
        } else if (g_standInMode == 1) {
            if (Prof_LoadCurrent()) {
                if (g_eveReader) {
                    // The old event ends before "IN" starts. Both happen only after a successful
                    // load; a failed one leaves the event and the scene alone.
                    g_eveReader->End();
                    g_eveReader->StartSection("IN", 4);
                }
                Scene_Change(SCENE_FIELD, 0);
            } else {
                Scene_Sound(SE_DLG_ERROR);
            }
        } else {
            Prof_Save();
            Scene_Change(SCENE_FIELD, 0);
        }
    } else if (trigger & KEY_SHOT) {
        // Shot returns to the field from a save and to the title otherwise.
        Scene_Change(g_standInMode == 2 ? SCENE_FIELD : SCENE_TITLE, 0);
    }
}

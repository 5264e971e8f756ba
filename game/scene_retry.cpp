// The retry scene after the player's death: the "Retry" event asks, flag 2 holds the answer.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"

namespace {

constexpr int32_t FLAG_YES = 2; // every question's yes

} // namespace

void SceneRetry_Enter(intptr_t) {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_CONFIRM);
    }
    if (g_eveReader) {
        g_eveReader->StartSection("Retry", 5);
    }
    if (g_gameFlags) {
        // An earlier question may have left the flag set. It is cleared before the first update of
        // "Retry", so only this question can answer yes.
        g_gameFlags->Clear(FLAG_YES);
    }
}

void SceneRetry_Act() {
    Scene_ClearBack();
    if (g_eveReader) {
        g_eveReader->Update(); // its request is not used here
    }
    // The answer is read once the event no longer locks. Without an event reader there is no
    // question, and the flag cleared on entry leads to the title.
    if (!g_eveReader || g_eveReader->GetLockMode() == 0) {
        if (g_gameFlags && g_gameFlags->Test(FLAG_YES)) {
            if (g_eveReader) {
                g_eveReader->End();
            }
            if (g_camera) {
                // Stops a camera shake that may still be running from before the death.
                g_camera->SetShake(0);
            }
            if (g_draw) {
                g_draw->ReloadChangedSlots();
            }
            // Yes goes back to the last save. If that cannot be loaded, a new game is started, so
            // the player still reaches the field.
            if (Prof_LoadCurrent()) {
                if (g_eveReader) {
                    g_eveReader->StartSection("IN", 1);
                }
            } else {
                Prof_NewGame();
            }
            Scene_Change(SCENE_FIELD, 0);
        } else {
            Scene_Change(SCENE_TITLE, 0);
        }
    }
    Scene_Print((float)((g_screenWidths[0] - 320) / 2 + 140), 64, Scene_SystemWord(10));
}

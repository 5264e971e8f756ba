// stand-in: the profile scene's continue, until its owner lands.
#include "engine/error_info.h"
#include "field/eve_reader.h"
#include "game/profile.h"
#include "game/scene.h"
#include "sound/se_bank.h"

// stand-in for the profile scene's continue: the scene's cursor is the current slot.
void SceneProfile_Continue() {
    Prof_SetSlot(g_profSlot);
    if (Prof_LoadCurrent()) {
        Prof_SetSlot(g_profSlot);
        if (g_eveReader) {
            g_eveReader->End();
            g_eveReader->StartSection("IN", 4);
        }
        Scene_Change(SCENE_FIELD, 0);
    } else {
        if (g_seBank) {
            g_seBank->Play(29);
        }
        ErrorInfo_Set("prof load: %s%d", "profile", g_profSlot);
    }
}

// The area map screen.
#include "engine/touch_pad.h"
#include "field/area_map.h"
#include "field/eve_reader.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"

void SceneMap_Enter(intptr_t) {
    // Ends a running event first; SceneMap_Act does not update the event reader, so it would not
    // advance here.
    if (g_eveReader) {
        g_eveReader->End();
    }
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_CONFIRM);
    }
}

void SceneMap_Act() {
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    // Leaving is tested first, so the closing frame neither ticks nor draws the map.
    if (trigger & (KEY_SWIM | KEY_SHOT)) {
        Scene_Change(SCENE_FIELD, 0);
        return;
    }
    if (g_areaMap) {
        g_areaMap->Tick();
    }
    Scene_ClearBack();
    if (g_areaMap) {
        g_areaMap->DrawCaption();
        g_areaMap->DrawMap();
    }
}

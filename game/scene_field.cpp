// The field scene: the running event and its requests, the field's frame, and the way to the item screen
// and the area map.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/touch_pad.h"
#include "field/area_map.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/items.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/status_bar.h"
#include "sound/se_bank.h"
#include "units/float_msg.h"
#include "units/mpc.h"

uint8_t g_fieldPaused = 0;

namespace {

bool EventRuns() {
    return g_eveReader && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE);
}

// Acts on the event's request; true when it changed the scene.
bool ActOnRequest(EveRequest* request) {
    if (!request) {
        return false;
    }
    switch (request->code) {
    case EVE_REQ_TRANSFER:
        if (g_field) {
            g_field->Load(request->name, request->marker, request->section);
        }
        g_eveReader->ClearRequest();
        return false;
    case EVE_REQ_SHOP:
        g_eveReader->ClearRequest(); // the name stays in the record for the shop
        Scene_Change(SCENE_SHOP, (intptr_t)request->name);
        return true;
    case EVE_REQ_SAVE:
        g_eveReader->ClearRequest();
        Scene_Change(SCENE_PROFILE, 2);
        return true;
    default:
        return false;
    }
}

} // namespace

void SceneField_Init() {}

void SceneField_Free() {}

void SceneField_Enter(intptr_t) {
    if (g_statusBar && g_field) {
        g_statusBar->SetHeader(g_field->Caption());
    }
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(Scene_FieldButtons());
    }
    if (g_field && g_itemPlayer) {
        g_field->Equip(g_itemPlayer->WeaponOf(0), g_itemPlayer->WeaponOf(1));
    }
}

void SceneField_Act() {
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    if (trigger & KEY_PAUSE) {
        g_fieldPaused = !g_fieldPaused;
    }
    if (trigger & KEY_DEBUG) {
        Scene_Change(SCENE_DEBUG, 0);
        return;
    }
    bool openItem = false, openMap = false;
    if (!g_fieldPaused) {
        bool changed = false;
        if (EventRuns()) {
            changed = ActOnRequest(g_eveReader->Update());
        }
        if (g_field) {
            g_field->Update(g_touchPad);
        }
        if (g_camera) {
            g_camera->Update();
        }
        if (g_floatMsg) {
            g_floatMsg->Update();
        }
        // A request that left the field keeps the scene it opened.
        if (!changed && !EventRuns()) {
            openItem = (trigger & KEY_ITEM) != 0;
            openMap = (trigger & KEY_MAP) != 0;
        }
    }
    if (g_areaMap) {
        const float viewWidth = (float)g_screenWidths[2];
        g_areaMap->SetCursor((int32_t)(g_mpcX / viewWidth), (int32_t)(g_mpcY / 240.0f));
    }
    if (g_field) {
        g_field->Draw();
    }
    if (g_floatMsg) {
        g_floatMsg->Draw();
    }
    if (openItem) {
        Scene_Change(SCENE_ITEM, 0);
        if (g_seBank) {
            g_seBank->StopLoop(SE_TAIL);
        }
        if (g_eveReader) {
            g_eveReader->SetPositionCode(EVE_POSITION_DEFAULT);
        }
        Scene_Sound(SE_DLG_QUEST);
    }
    if (openMap) {
        Scene_Change(SCENE_MAP, 0);
        if (g_seBank) {
            g_seBank->StopLoop(SE_TAIL);
        }
    }
    if (g_statusBar) {
        g_statusBar->Draw(0, 0, true);
    }
}

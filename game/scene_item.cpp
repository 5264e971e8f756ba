// The item screen: equipment panels, the item list with each item's description, equipping (asking who
// takes it while the partner is along), an item's event, and the marks of the toggle items.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/items.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/status_bar.h"
#include "units/mpc.h"

namespace {

enum : int32_t { ITEM_BROWSE = 0, ITEM_WHO = 1, ITEM_EVENT = 2 };
constexpr int32_t FLAG_YES = 2;

struct ItemScene {
    int32_t state = ITEM_BROWSE;
    const ItemRecord* shown = nullptr;
    bool shownAny = false; // a record or the no-text of an unknown row was shown
    uint8_t target = 0;
    int16_t usedId = 0; // the item whose event runs
    uint8_t usedType = ITEM_TYPE_INERT;
};
ItemScene g_item;

void ShowRecord(const ItemRecord* record) {
    if (record == g_item.shown && (record || !g_item.shownAny)) {
        return;
    }
    g_item.shown = record;
    g_item.shownAny = true;
    if (!g_eveReader) {
        return;
    }
    g_eveReader->Stop();
    if (record && record->description) {
        g_eveReader->SetInstantText();
        g_eveReader->ShowText(record->description, true, true);
    }
}

void Browse(uint32_t trigger) {
    g_itemPlayer->Update(g_touchPad);
    const ItemRecord* record = g_itemPlayer->CurrentRecord();
    ShowRecord(record);
    if (trigger & KEY_SWIM) {
        if (!record) {
            Scene_Sound(SE_DLG_ERROR); // a row outside the catalogue
            return;
        }
        switch (record->type) {
        case ITEM_TYPE_WEAPON:
            if (g_partner) {
                if (g_eveReader) {
                    g_eveReader->Stop();
                    g_eveReader->StartSection("itemEqWho", 1);
                }
                g_item.state = ITEM_WHO;
                g_item.target = 0;
                g_itemPlayer->SetEquipMode(0);
            } else {
                g_itemPlayer->Equip(0, record->id);
            }
            Scene_Sound(SE_DLG_OK);
            break;
        case ITEM_TYPE_KEY:
        case ITEM_TYPE_CONSUMABLE:
            if (record->event) {
                if (g_gameFlags) {
                    g_gameFlags->Clear(FLAG_YES); // only the event's own yes uses the item up
                }
                if (g_eveReader) {
                    g_eveReader->StartSection(record->event, 1);
                }
                g_item.state = ITEM_EVENT;
                g_item.usedId = record->id;
                g_item.usedType = record->type;
                g_itemPlayer->ResetCursorAnim();
            } else {
                ErrorInfo_Set("item eve:%d", record->id);
            }
            break;
        case ITEM_TYPE_TOGGLE:
            if (!g_itemPlayer->ToggleMark()) {
                ErrorInfo_Set("inv-item:%d", g_itemPlayer->CursorRow());
            }
            Scene_Sound(SE_DLG_OK);
            break;
        default:
            Scene_Sound(SE_DLG_ERROR);
            break;
        }
    } else if (trigger & (KEY_SHOT | KEY_ITEM)) {
        Scene_Sound(SE_DLG_CANCEL);
        if (g_eveReader) {
            g_eveReader->End();
        }
        Scene_Change(SCENE_FIELD, 0);
    }
}

void BackToBrowsing() {
    g_item.shown = nullptr;
    g_item.shownAny = false;
    g_item.state = ITEM_BROWSE;
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
}

void ChooseWho(uint32_t trigger) {
    g_itemPlayer->Update(g_touchPad);
    bool done = false;
    if (trigger & (KEY_UP | KEY_DOWN)) {
        g_item.target ^= 1;
        g_itemPlayer->SetEquipMode(g_item.target);
        Scene_Sound(SE_DLG_SELECT);
    } else if (trigger & KEY_SWIM) {
        if (const ItemRecord* record = g_itemPlayer->CurrentRecord()) {
            g_itemPlayer->Equip(g_item.target, record->id);
        }
        Scene_Sound(SE_DLG_OK);
        done = true;
    } else if (trigger & (KEY_SHOT | KEY_ITEM)) {
        Scene_Sound(SE_DLG_CANCEL);
        done = true;
    }
    if (done) {
        BackToBrowsing();
        g_itemPlayer->CancelEquipMode();
    }
}

void WaitForEvent() {
    if (g_eveReader && g_eveReader->GetLockMode() != 0) {
        return;
    }
    // The item that was used goes, wherever the event moved the cursor.
    if (g_item.usedType == ITEM_TYPE_CONSUMABLE && g_gameFlags && g_gameFlags->Test(FLAG_YES)) {
        g_itemPlayer->RemoveItem(g_item.usedId);
    }
    BackToBrowsing();
}

} // namespace

void SceneItem_Init() {}

void SceneItem_Free() {}

int32_t SceneItem_GetState() {
    return g_item.state;
}

void SceneItem_Enter(intptr_t) {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
    if (g_itemPlayer) {
        g_itemPlayer->SetCursor(0);
        g_itemPlayer->CancelEquipMode();
        g_itemPlayer->SetPartner(g_partner);
    }
    if (g_eveReader) {
        g_eveReader->StartSection("LdStart", 1);
    }
    g_item.target = 0;
    g_item.state = ITEM_BROWSE;
    g_item.shown = nullptr;
    g_item.shownAny = false;
}

void SceneItem_Act() {
    Scene_ClearBack();
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    if (g_itemPlayer) {
        switch (g_item.state) {
        case ITEM_BROWSE:
            Browse(trigger);
            break;
        case ITEM_WHO:
            ChooseWho(trigger);
            break;
        case ITEM_EVENT:
            WaitForEvent();
            break;
        default:
            break;
        }
    }
    if (g_eveReader) {
        EveRequest* request = g_eveReader->Update();
        if (request && request->code == EVE_REQ_AREA) {
            g_eveReader->ClearRequest();
            Scene_Change(SCENE_MAP, 0);
        }
    }
    const float x0 = (float)((g_screenWidths[0] - 320) / 2);
    if (g_statusBar) {
        g_statusBar->DrawHeader();
    }
    if (g_itemPlayer) {
        g_itemPlayer->DrawEquip(18, 46); // the panels add the widescreen shift themselves
    }
    Scene_Print(x0 + 18, 32, Scene_Word(1));
    if (g_itemPlayer) {
        g_itemPlayer->DrawList(x0 + 124, 46);
    }
    Scene_Print(x0 + 124, 32, Scene_Word(2));
    Scene_Print(x0 + 88, 152, Scene_Word(9));
}

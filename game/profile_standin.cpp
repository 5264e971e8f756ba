// stand-in: the catalogue, the inventory's profile bytes and the profile scene's continue, until their
// owners land.
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "field/eve_reader.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
#include "sound/se_bank.h"

ItemMaster* g_itemMaster = nullptr;

const char* ItemMaster::Name(int32_t item) const {
    return item == 0 ? "" : nullptr;
}

void ItemPlayer::Reset() {
    m_items.clear();
    m_equip[0] = m_equip[1] = 0;
}

bool ItemPlayer::Load(BinaryFile& file) {
    uint16_t rows = 0, item = 0;
    if (!File_ReadU16(file.GetFp(), &rows)) {
        return false;
    }
    for (int32_t i = 0; i < rows + 2; ++i) {
        if (!File_ReadU16(file.GetFp(), &item)) {
            return false;
        }
    }
    return true;
}

bool ItemPlayer::Save(BinaryFile& file) const {
    return File_WriteU16(file.GetFp(), 0) && File_WriteU16(file.GetFp(), 0) && File_WriteU16(file.GetFp(), 0);
}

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

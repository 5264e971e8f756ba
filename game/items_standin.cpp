// stand-in: the catalogue's records, the inventory's frame and drawing and the shop stock, until the
// items land. The inventory holds nothing: every row is outside the catalogue.
#include "game/items.h"

ItemShop* g_itemShop = nullptr;

const ItemRecord* ItemMaster::Record(int32_t) const {
    return nullptr;
}

void ItemPlayer::Update(const TouchPad*) {}

void ItemPlayer::SetCursor(int32_t) {}

int32_t ItemPlayer::CursorRow() const {
    return 0;
}

const ItemRecord* ItemPlayer::CurrentRecord() const {
    return nullptr;
}

void ItemPlayer::ResetCursorAnim() {}

void ItemPlayer::SetEquipMode(int32_t) {}

void ItemPlayer::CancelEquipMode() {}

void ItemPlayer::SetPartner(uint8_t) {}

bool ItemPlayer::Equip(int32_t, int32_t) {
    return false;
}

bool ItemPlayer::ToggleMark() {
    return false;
}

int32_t ItemPlayer::WeaponOf(int32_t) const {
    return 0;
}

void ItemPlayer::DrawList(float, float) {}

void ItemPlayer::DrawEquip(float, float) {}

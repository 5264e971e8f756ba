// stand-in: the inventory operations of the event commands, the catalogue's records, the inventory's frame
// and drawing and the shop stock, until the items land. No row is in the catalogue.
#include "game/items.h"

#include <algorithm>

ItemShop* g_itemShop = nullptr;

bool ItemPlayer::AddItem(int32_t item) {
    m_items.push_back(item);
    return true;
}

bool ItemPlayer::RemoveItem(int32_t item) {
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end()) {
        return false;
    }
    m_items.erase(it);
    return true;
}

bool ItemPlayer::Equip(int32_t slot, int32_t item) {
    if ((slot != 0 && slot != 1) || !RemoveItem(item)) {
        return false;
    }
    if (m_equip[slot]) {
        m_items.push_back(m_equip[slot]);
    }
    m_equip[slot] = item;
    return true;
}

bool ItemPlayer::Unequip(int32_t slot) {
    if ((slot != 0 && slot != 1) || !m_equip[slot]) {
        return false;
    }
    m_items.push_back(m_equip[slot]);
    m_equip[slot] = 0;
    return true;
}

int32_t ItemPlayer::WeaponOf(int32_t) const {
    return 0;
}

bool ItemPlayer::HasItem(int32_t item) const {
    return std::find(m_items.begin(), m_items.end(), item) != m_items.end() || m_equip[0] == item ||
           m_equip[1] == item;
}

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

bool ItemPlayer::ToggleMark() {
    return false;
}

void ItemPlayer::DrawList(float, float) {}

void ItemPlayer::DrawEquip(float, float) {}

// stand-in: the inventory operations of the event commands, until the items land.
#include "game/items.h"

#include <algorithm>

bool ItemPlayer::AddItem(int32_t item) {
    m_items.push_back(item);
    return true;
}

// Only the first match goes, so of two equal items one stays. The two slots are not searched: an
// equipped item is not found here.
bool ItemPlayer::RemoveItem(int32_t item) {
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end()) {
        return false;
    }
    m_items.erase(it);
    return true;
}

bool ItemPlayer::Equip(int32_t slot, int32_t item) {
    // RemoveItem runs before the slot changes, so an item that is not in the list leaves both list
    // and slot as they were. With 5 in the slot and the list 3, 9, equipping 9 leaves the list 3,
    // 5.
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
    // Cleared after the push, which still reads the item from the slot.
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

// stand-in: the catalogue's type lookup and the item-to-weapon table, until the catalogue lands.
const ItemWeaponRow g_itemWeaponTable[ITEM_WEAPON_ROWS] = {
    {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 10}, {7, 11}, {8, 12}, {9, 13}, {10, 14},
};

int32_t ItemMaster::Type(int32_t) const {
    return 0;
}

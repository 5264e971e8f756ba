// The item catalogue, the inventory and the shop stock.
//
// Stand-in: the inventory marks that a loaded profile restores, and the inventory operations of the event
// commands over a plain list of held items; no catalogue yet.
#pragma once

#include <cstdint>
#include <vector>

class BinaryFile;

class ItemMaster {
public:
    // The item's name; null outside the catalogue.
    const char* Name(int32_t item) const;
    // The item's type (1 a weapon); 0 outside the catalogue.
    int32_t Type(int32_t item) const;
};

// The weapon that each weapon item gives.
struct ItemWeaponRow {
    int32_t weapon;
    int32_t item;
};
constexpr int32_t ITEM_WEAPON_ROWS = 11;
extern const ItemWeaponRow g_itemWeaponTable[ITEM_WEAPON_ROWS];

extern ItemMaster* g_itemMaster;

class ItemPlayer {
public:
    ItemPlayer() = default;
    void Reset();
    // The profile bytes: the used rows' items, then the two equipment slots.
    bool Load(BinaryFile& file);
    bool Save(BinaryFile& file) const;
    // Shows or clears the mark of the toggle items (0: item 8, 1: item 15).
    void SetToggleMarks(int32_t which, bool on);

    bool AddItem(int32_t item);
    bool RemoveItem(int32_t item);
    // Equips a held item into slot 0 (player) or 1 (partner); false when it is not held.
    bool Equip(int32_t slot, int32_t item);
    bool Unequip(int32_t slot);
    // The weapon number of the slot's item; 0 when none.
    int32_t WeaponOf(int32_t slot) const;
    // Held in the list or in a slot.
    bool HasItem(int32_t item) const;

private:
    std::vector<int32_t> m_items; // stand-in
    int32_t m_equip[2] = {0, 0};  // stand-in
};

extern ItemPlayer* g_itemPlayer;

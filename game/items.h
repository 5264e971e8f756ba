// The item catalogue, the inventory and the shop stock.
//
// Stand-in: only the inventory marks that a loaded profile restores; it holds no items yet.
#pragma once

#include <cstdint>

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
    // Whether the item is in a slot or in the list; removes its first row (false when none holds it).
    bool HasItem(int32_t id) const;
    bool RemoveItem(int32_t id);
};

extern ItemPlayer* g_itemPlayer;

// The item catalogue, the inventory and the shop stock.
//
// Stand-in: the inventory marks that a loaded profile restores, and the inventory operations of the event
// commands over a plain list of held items; no catalogue yet.
#pragma once

#include <cstdint>
#include <vector>

class BinaryFile;
class TouchPad;

enum : uint8_t {
    ITEM_TYPE_INERT = 0,
    ITEM_TYPE_WEAPON = 1,
    ITEM_TYPE_KEY = 2,
    ITEM_TYPE_PLAIN = 3,
    ITEM_TYPE_CONSUMABLE = 4,
    ITEM_TYPE_TOGGLE = 5,
};

// One entry of the catalogue.
struct ItemRecord {
    int16_t id = 0; // also the number of its picture
    int16_t price = 0;
    uint8_t type = ITEM_TYPE_INERT;
    char* name = nullptr;
    char* description = nullptr;
    char* event = nullptr; // the section that using it starts, or null
};

class ItemMaster {
public:
    // The item's name; null outside the catalogue.
    const char* Name(int32_t item) const;
    // The item's record; null outside the catalogue.
    const ItemRecord* Record(int32_t item) const;
};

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

    // One frame of the item list.
    void Update(const TouchPad* input);
    void SetCursor(int32_t row);
    int32_t CursorRow() const;
    // The record of the cursor row's item; null outside the catalogue.
    const ItemRecord* CurrentRecord() const;
    void ResetCursorAnim();
    // Asks which slot takes a weapon; slot + 1 is the equip mode.
    void SetEquipMode(int32_t slot);
    void CancelEquipMode();
    // Two equipment panels while the partner is present.
    void SetPartner(uint8_t panels);
    // Switches the mark of the cursor row; false when its item has none.
    bool ToggleMark();
    void DrawList(float x, float y);
    // The equipment panels; in widescreen they move right by 80 themselves.
    void DrawEquip(float x, float y);

private:
    std::vector<int32_t> m_items; // stand-in
    int32_t m_equip[2] = {0, 0};  // stand-in
};

extern ItemPlayer* g_itemPlayer;

// The stock of the shop being visited.
class ItemShop {
public:
    ItemShop() = default;
};

extern ItemShop* g_itemShop;

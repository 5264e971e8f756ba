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
};

extern ItemPlayer* g_itemPlayer;

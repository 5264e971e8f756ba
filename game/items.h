// The item catalogue, the inventory and the shop stock.
//
// Stand-in: only the inventory marks that a loaded profile restores; it holds no items yet.
#pragma once

#include <cstdint>

class ItemPlayer {
public:
    ItemPlayer() = default;
    // Shows or clears the mark of the toggle items (0: item 8, 1: item 15).
    void SetToggleMarks(int32_t which, bool on);
    // Whether the item is in a slot or in the list; removes its first row (false when none holds it).
    bool HasItem(int32_t id) const;
    bool RemoveItem(int32_t id);
};

extern ItemPlayer* g_itemPlayer;

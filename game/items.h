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
};

extern ItemPlayer* g_itemPlayer;

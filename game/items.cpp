#include "game/items.h"

ItemPlayer* g_itemPlayer = nullptr;

// Stand-in: see the header.
void ItemPlayer::SetToggleMarks(int32_t, bool) {}

// Stand-in: see the header.
bool ItemPlayer::HasItem(int32_t) const {
    return false;
}

// Stand-in: see the header.
bool ItemPlayer::RemoveItem(int32_t) {
    return false;
}

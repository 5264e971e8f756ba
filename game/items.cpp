#include "game/items.h"

ItemPlayer* g_itemPlayer = nullptr;

// Stand-in: see the header.
void ItemPlayer::SetToggleMarks(int32_t, bool) {}

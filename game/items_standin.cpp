// Stand-in: the catalogue's type lookup and the item-to-weapon table until the item catalogue lands.
#include "game/items.h"

const ItemWeaponRow g_itemWeaponTable[ITEM_WEAPON_ROWS] = {
    {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 10}, {7, 11}, {8, 12}, {9, 13}, {10, 14},
};

int32_t ItemMaster::Type(int32_t) const {
    return 0;
}

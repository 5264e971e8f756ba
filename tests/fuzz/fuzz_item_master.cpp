// An "item.master" from arbitrary bytes: the catalogue's reader, every lookup, and an inventory and a
// stock filled with whatever it holds, drawn.
#include "game/items.h"
#include "game/list_menu.h"
#include "harness.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    Fuzz_UseQueueDraw();
    Fuzz_WriteResource("text_EN", "item.master", data, size);
    ItemMaster master;
    if (master.Count() < 0 || master.Count() > ITEM_COUNT_MAX) {
        __builtin_trap();
    }
    ItemPlayer player(&master);
    for (int32_t i = -1; i <= master.Count(); ++i) {
        const ItemRecord* record = master.Record(i);
        if ((record != nullptr) != (i >= 0 && i < master.Count())) {
            __builtin_trap();
        }
        if (record && record->name && (!record->description || std::strlen(record->name) == 0)) {
            __builtin_trap(); // a named record is a whole one
        }
        master.Type(i);
        master.Price(i);
        if (player.AddItem(i) && !master.IsKnown(i)) {
            __builtin_trap();
        }
        player.Equip(i & 1, i);
    }
    for (int32_t row = 0; row < ITEM_ROWS; ++row) {
        if (!player.List()->TextAt(row)) {
            __builtin_trap(); // every row shows a text
        }
    }
    player.SetCursor(0);
    player.ToggleMark();
    player.Update(nullptr);
    player.DrawList(100, 40);
    player.DrawEquip(18, 46);
    return 0;
}

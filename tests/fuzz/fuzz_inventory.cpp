// The inventory's profile bytes from arbitrary bytes: loading over a small catalogue, drawing, marking,
// then saving and loading the saved bytes again, which must give the same inventory.
#include "engine/data_file.h"
#include "game/items.h"
#include "game/list_menu.h"
#include "harness.h"
#include "items_fixture.h"

#include <vector>

namespace {

// Feeds the input to the inventory's loader as a saved profile and traps if a row or an equipped
// slot then holds an item the catalogue doesn't know. The first byte does double duty, since it
// also picks the partner, cursor and equip mode for a short round of marking and drawing. State
// then takes a snapshot of the rows and slots, which must survive a save and a reload into the
// same player.
const char CATALOGUE[] =
    "17\nh\n0^v^0^-^x\n1^a^1^A^x\n2^a^2^B^x\n3^a^3^C^x\n4^a^4^D^x\n5^a^5^E^x\n6^m^6^F^x^Ev\n"
    "7^u^7^G^x^Ev\n8^e^8^H^x\n9^n^9^I^x\n10^a^1^J^x\n11^a^1^K^x\n12^a^1^L^x\n13^a^1^M^x\n14^a^1^N^x\n"
    "15^e^1^O^x\n16^v^1^P^x\n";

std::vector<int32_t> State(const ItemPlayer& player) {
    std::vector<int32_t> state;
    for (int32_t row = 0; row < ITEM_ROWS; ++row) {
        state.push_back(player.ItemAt(row));
    }
    state.push_back(player.EquippedItem(0));
    state.push_back(player.EquippedItem(1));
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ItemMaster* master = FuzzItems_Master(CATALOGUE);
    Fuzz_WriteResource("profile", "inventory", data, size);
    ItemPlayer player(master);
    {
        // The result of this load is ignored because arbitrary bytes may be refused; the item
        // checks below must hold either way.
        BinaryFile in("profile", "inventory", "rb");
        player.Load(in);
    }
    for (int32_t row = 0; row < ITEM_ROWS; ++row) {
        if (!master->IsKnown(player.ItemAt(row))) {
            __builtin_trap();
        }
    }
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (!master->IsKnown(player.EquippedItem(slot))) {
            __builtin_trap();
        }
    }
    const uint8_t ops = size > 0 ? data[0] : 0;
    player.SetPartner(ops & 1);
    // The cursor gets the top five bits, 0 to 31. A first byte of 15 gives partner 1, cursor 1 and
    // equip mode 1.
    player.SetCursor(ops >> 3);
    player.ToggleMark();
    if (ops & 2) {
        player.SetEquipMode(ops & 4 ? 1 : 0);
    }
    player.Update(nullptr);
    player.DrawList(100, 40);
    player.DrawEquip(18, 46);
    player.IsLastWeapon();
    player.CurrentRecord();

    const std::vector<int32_t> before = State(player);
    {
        BinaryFile out("profile", "saved", "wb");
        // Close is checked as well as Save, and comes before the file is opened again for reading.
        if (!player.Save(out) || !out.Close()) {
            __builtin_trap();
        }
    }
    BinaryFile in("profile", "saved", "rb");
    if (!player.Load(in) || State(player) != before) {
        __builtin_trap();
    }
    return 0;
}
